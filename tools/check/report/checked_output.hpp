// Standard output whose every write is checked: a buffer in front of the file
// descriptor that remembers the first write that failed and why, so that a
// full disk or a closed pipe fails the run with its reason instead of
// passing unnoticed.
#pragma once

#include <streambuf>

class CheckedOutput final : public std::streambuf {
  public:
    explicit CheckedOutput(int descriptor);
    ~CheckedOutput() override;
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;

    // Writes out what is buffered; the errno of the first failed write, or 0.
    int finish();

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    void drain();

    static constexpr std::size_t kSize = 1 << 16;
    int descriptor_;
    int failure_ = 0;
    char buffer_[kSize];
};
