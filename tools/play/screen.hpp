// Everything shown to the player, line by line: standard output, and a record
// of every line kept in an unnamed temporary file (never in memory), from
// which /transcript writes the lines shown so far before it goes on
// appending each new one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "output.hpp"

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
    // Returns the reason when that cannot be done; the earlier transcript,
    // if any, is then kept going.
    std::optional<std::string> start_transcript(const std::string& path);

    // Flushes standard output and the transcript. Returns the reason a
    // transcript failed since the last call (it is then stopped), if one did.
    std::optional<std::string> flush();

    Output& out() { return out_; }

  private:
    void record(std::string_view line);
    std::optional<std::string> copy_record_to(int fd);

    Output& out_;
    bool echo_shown_by_terminal_;
    int record_fd_ = -1;
    int record_error_ = 0;  // why the record broke off, or 0
    std::optional<Output> record_;
    int transcript_fd_ = -1;
    std::string transcript_path_;
    std::optional<Output> transcript_;
};
