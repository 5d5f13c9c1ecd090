// Running the built greenhold-check (and greenhold-play) on tables written to
// a temporary folder: a small working world to break one finding at a time,
// and the output and exit status of a run.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixture_tables.hpp"

namespace check_test {

struct Outcome {
    int status = -1;
    std::vector<std::string> lines;  // standard output
    std::string errors;              // standard error
    // Standard output as printed, before run_check_on made the names of
    // the fixture's files relative.
    std::vector<std::string> printed;
};

inline std::string read_file(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

inline void write_file(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A fresh folder for this test, removed by nothing (the test temp dir is).
inline std::filesystem::path scratch_folder() {
    static int serial = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) /
        ("check_" + std::to_string(getpid()) + "_" + name + "_" + std::to_string(serial++));
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::filesystem::path write_tables(const Tables& tables) {
    const std::filesystem::path folder = scratch_folder();
    write_file(folder / "words.txt", tables.words);
    write_file(folder / "flags.txt", tables.flags);
    write_file(folder / "actions.txt", tables.actions);
    write_file(folder / "rooms.txt", tables.rooms);
    write_file(folder / "room_ins.txt", tables.room_ins);
    write_file(folder / "items.txt", tables.items);
    return folder;
}

// Runs a shell command; standard error is kept apart.
inline Outcome run_command(const std::string& command) {
    const std::filesystem::path errors = scratch_folder() / "stderr.txt";
    Outcome run;
    FILE* pipe = popen((command + " 2>'" + errors.string() + "'").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            run.lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = read_file(errors);
    return run;
}

inline Outcome run_check(const std::string& arguments) {
    return run_command(std::string("'") + GREENHOLD_CHECK + "' " + arguments);
}

// Runs the checker on the fixture; its findings name the fixture's files
// without the temporary folder ("actions.txt:7: ..."), so that the expected
// lines read as an author reads them.
inline Outcome run_check_on(const Tables& tables, const std::string& arguments = "") {
    const std::string folder = write_tables(tables).string();
    Outcome run = run_check("--tables '" + folder + "' " + arguments);
    run.printed = run.lines;
    for (std::string& line : run.lines) {
        for (std::size_t at; (at = line.find(folder + "/")) != std::string::npos;) {
            line.erase(at, folder.size() + 1);
        }
    }
    return run;
}

// The lines that start with `prefix`.
inline std::vector<std::string> lines_starting(const Outcome& run, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : run.lines) {
        if (line.rfind(prefix, 0) == 0) {
            found.push_back(line);
        }
    }
    return found;
}

// The commands of a --solve run: its lines indented by two spaces.
inline std::vector<std::string> solution_commands(const Outcome& run) {
    std::vector<std::string> commands;
    for (const std::string& line : lines_starting(run, "  ")) {
        commands.push_back(line.substr(2));
    }
    return commands;
}

}  // namespace check_test
