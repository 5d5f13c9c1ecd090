// Checked writing to a file descriptor: every write and every flush is
// checked, and the first failure is kept so the program can say why and end
// with a failing status.
#pragma once

#include <string>
#include <string_view>

#include "save_files.hpp"

class Output {
  public:
    explicit Output(int fd) : fd_(fd) {}
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Queues `text`; it is written at the next flush, or sooner once enough
    // has gathered. Nothing is written after a failure.
    void write(std::string_view text);
    void write_line(std::string_view line);

    // Writes everything queued. False once any write has failed.
    bool flush();

    bool failed() const { return error_ != 0; }
    int error() const { return error_; }  // the errno of the first failure, or 0

  private:
    int fd_;
    int error_ = 0;
    std::string pending_;
};
