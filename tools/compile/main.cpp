// greenhold-compile: compiles a story source to the six tables, or with
// --decompile writes six tables as a source. Errors go to standard error
// in the form compilers use, FILE:LINE:COLUMN: error: MESSAGE.
#include <sys/stat.h>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "command_line.hpp"
#include "save_files.hpp"
#include "story_compiler.hpp"
#include "story_decompiler.hpp"
#include "table_files.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: greenhold-compile STORY [-o DIR]\n"
    "       greenhold-compile --decompile DIR [-o FILE]\n"
    "Compiles the story source STORY to the six tables words.txt, flags.txt,\n"
    "actions.txt, rooms.txt, room_ins.txt and items.txt in DIR (made if missing);\n"
    "without -o it only checks the source. With --decompile, writes the six tables\n"
    "of DIR as a story source to FILE, or to standard output.\n"
    "\n"
    "  -o PATH      where to write\n"
    "  --decompile  from tables to source\n"
    "  --help       show this help and exit\n"
    "  --version    show the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 the source has errors or the tables cannot be\n"
    "written as a source, 2 a usage or file problem.\n";

// For a command line that makes no sense, hence the full usage text. A file or table trouble goes
// through problem() instead, which prints one line and returns the status its caller picks.
int usage_error(std::string_view problem) {
    std::cerr << "greenhold-compile: " << problem << "\n" << kUsage;
    return 2;
}

int problem(const std::string& text, int status) {
    std::cerr << "greenhold-compile: " << text << "\n";
    return status;
}

// Whole or not at all: a failed write leaves the file as it was.
bool write_file(const std::string& path, const std::string& contents) {
    // write_file_atomically returns a reason on failure and nothing on success, so an empty
    // optional becomes true here. The reason itself is dropped; callers name only the path.
    return !write_file_atomically(path, contents).has_value();
}

int compile(const std::string& story_path, const std::string& output) {
    std::string source;
    if (std::optional<std::string> reason =
            read_regular_file(story_path, kTableFileLimit, source)) {
        return problem("cannot read " + story_path + ": " + *reason, 2);
    }
    const CompileResult result = compile_story(source);
    for (const CompileError& error : result.errors) {
        // The errors arrive sorted by position, so they print from the top of the source down.
        std::cerr << format_compile_error(story_path, error) << "\n";
    }
    if (!result.story) {
        return 1;
    }
    // No -o means check only: the whole compilation has run by now, so status 0 says the source
    // has no errors.
    if (output.empty()) {
        return 0;
    }
    // A folder that already exists is fine. mkdir makes one level only, so the parent of the
    // folder must exist.
    if (::mkdir(output.c_str(), 0777) != 0 && errno != EEXIST) {
        return problem("cannot make the folder " + output, 2);
    }
    for (std::size_t t = 0; t < kTableKinds.size(); ++t) {
        // tables[t] belongs to kTableKinds[t]; the compiler fills its slots by the same index, so
        // the two must keep the same order.
        const std::string path = output + "/" + std::string(kTableKinds[t].file_name);
        if (!write_file(path, result.story->tables[t])) {
            return problem("cannot write " + path, 2);
        }
    }
    return 0;
}

int decompile(const std::string& folder, const std::string& output) {
    std::string error;
    const std::optional<TableFiles> files = read_table_files(folder, error);
    if (!files) {
        return problem(error, 2);
    }
    std::string reason;
    const std::optional<std::string> source = decompile_story(files->texts(), reason);
    if (!source) {
        // Status 1 rather than 2: the tables could be read, but no source can express them.
        return problem(folder + "/" + reason, 1);
    }
    if (output.empty()) {
        std::cout << *source;
        // The stream buffers its output, so a full disk or closed pipe may show only at the flush;
        // testing before it could report success for lost text.
        std::cout.flush();
        return std::cout.fail() ? problem("cannot write standard output", 2) : 0;
    }
    return write_file(output, *source) ? 0 : problem("cannot write " + output, 2);
}

}  // namespace

int main(int argc, char** argv) {
    std::string input;
    std::string output;
    bool backwards = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (std::optional<int> status =
                answer_help_or_version(arg, kUsage, "greenhold-compile " GREENHOLD_VERSION "\n")) {
            return *status;
        }
        if (arg == "--decompile") {
            backwards = true;
        } else if (arg == "-o") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                return usage_error("-o needs a path");
            }
            // Taking the next argument here skips it in the loop, so a path that begins with a
            // dash is not read as an option. A later -o replaces an earlier one.
            output = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return usage_error("unknown option '" + std::string(arg) + "'");
        } else if (input.empty() && !arg.empty()) {
            input = arg;
        } else {
            return usage_error("one source or folder at a time");
        }
    }
    if (input.empty()) {
        return usage_error(backwards ? "--decompile needs a folder" : "no story source given");
    }
    return backwards ? decompile(input, output) : compile(input, output);
}
