// Everything shown to the player, line by line: standard output, and a record
// of every line from which /transcript writes the lines shown so far before
// it goes on appending each new one. The record is kept in memory while it is
// small (most games never grow past that, and then nothing is written to
// disk unless a transcript is asked for), then in an unnamed temporary file,
// so memory stays flat however long the game.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "output.hpp"

// How much of the record is kept in memory before it moves to a file.
constexpr std::size_t kRecordMemoryLimit = 1024 * 1024;

class Screen {
  public:
    // `echo_shown_by_terminal`: the player's line editor already shows each
    // typed line on standard output, so echoes go only to the record.
    Screen(Output& out, bool echo_shown_by_terminal);
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // A line of the story, or of a player command's answer.
    void show(std::string_view line);
    // The echo of a submitted line (">LOOK").
    void show_echo(std::string_view line);

    // Writes every line shown so far to `path`, then appends each new line.
    // `path` must be a regular file or missing; it is replaced whole (see
    // save_files.hpp), so it is untouched when this fails. Returns the reason
    // when that cannot be done; the earlier transcript, if any, is then kept
    // going.
    std::optional<std::string> start_transcript(const std::string& path);

    // Flushes standard output and the transcript. Returns the reason a
    // transcript failed since the last call (it is then stopped), if one did.
    std::optional<std::string> flush();

    Output& out() { return out_; }

  private:
    void record(std::string_view line);
    void move_record_to_file();
    void flush_record();
    std::optional<std::string> copy_record_to(int fd);

    Output& out_;
    bool echo_shown_by_terminal_;
    std::string record_in_memory_;  // the record until it grows past the limit
    int record_fd_ = -1;            // then its file
    std::optional<Output> record_file_;
    std::optional<std::string> record_problem_;  // why the record broke off
    int transcript_fd_ = -1;
    std::string transcript_path_;
    std::optional<Output> transcript_;
};
