// How often a long search tells its progress on standard error: at most
// once every few seconds, so that a run of millions of layers prints a few
// lines, not one a layer.
#pragma once

#include <chrono>

// Seconds between two progress lines, and before the first.
constexpr double kProgressSeconds = 5.0;

class ProgressPace {
  public:
    explicit ProgressPace(double seconds = kProgressSeconds) : seconds_(seconds) {}

    // Whether a line is due: `seconds` have passed since the last one (or
    // since the start). A line due counts as told.
    bool due() {
        const Clock::time_point now = Clock::now();
        if (std::chrono::duration<double>(now - last_).count() < seconds_) {
            return false;
        }
        last_ = now;
        return true;
    }

  private:
    using Clock = std::chrono::steady_clock;
    double seconds_;
    Clock::time_point last_ = Clock::now();
};
