// Drawing the map as SVG with Graphviz's dot, run as a child process.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "report/map.hpp"

// Draws the map by running dot as a child process that reads the DOT text from a temporary file
// and writes SVG into a pipe. Since the input is a file, the parent has only the pipe to serve and
// cannot deadlock feeding one while the other fills. The parent reads to the end of the output,
// then waits for the child and checks its exit status.
extern char** environ;

namespace {

// Reads all of a descriptor into `out`; false on a read error.
bool read_all(int descriptor, std::string& out) {
    char buffer[1 << 14];
    for (;;) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got == 0) {
            return true;
        }
        // An interrupted read passes both tests and is tried again.
        if (got < 0 && errno != EINTR) {
            return false;
        }
        if (got > 0) {
            out.append(buffer, static_cast<std::size_t>(got));
        }
    }
}

// A temporary file holding `text`, rewound, for a child's standard input.
FILE* input_file(const std::string& text) {
    FILE* file = std::tmpfile();
    // The child reads through the descriptor and shares its offset, so the text must be flushed
    // out of the stdio buffer and the position set back to the start.
    if (file != nullptr && (std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
                            std::fflush(file) != 0 || std::fseek(file, 0, SEEK_SET) != 0)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

}  // namespace

std::optional<std::string> dot_to_svg(const std::string& dot, std::string& error) {
    FILE* input = input_file(dot);
    int output[2];
    // The pipe ends close on exec; the copy made for the child's standard output does not inherit
    // that flag.
    if (input == nullptr || pipe2(output, O_CLOEXEC) != 0) {
        error = std::string("cannot pass the map to dot: ") + std::strerror(errno);
        if (input != nullptr) {
            std::fclose(input);
        }
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fileno(input), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    char program[] = "dot";
    char format[] = "-Tsvg";
    char* arguments[] = {program, format, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go before reading, or read_all() would never see the
    // end of the output.
    close(output[1]);
    std::fclose(input);
    // posix_spawnp returns the error number itself, so errno is not consulted here.
    if (spawned != 0) {
        close(output[0]);
        error = spawned == ENOENT ? std::string(
                                        "Graphviz's dot is not installed (Debian's "
                                        "package graphviz); --map dot writes the graph")
                                  : std::string("cannot run dot: ") + std::strerror(spawned);
        return std::nullopt;
    }
    std::string svg;
    // Read before waiting: a child with more output than the pipe holds would otherwise block, and
    // the wait would not end.
    const bool read_ok = read_all(output[0], svg);
    close(output[0]);
    int status = 0;
    // Run even after a failed read, so that the child is reaped.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!read_ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "dot failed to draw the map";
        return std::nullopt;
    }
    return svg;
}
