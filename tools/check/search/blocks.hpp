// A growing array kept in fixed blocks: appending never moves or copies what
// is there, so a search with a billion states never needs twice its memory
// for a moment.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

template <typename T>
class Blocks {
  public:
    std::size_t size() const { return count_; }
    T& operator[](std::size_t i) { return blocks_[i >> kBits][i & kMask]; }
    const T& operator[](std::size_t i) const { return blocks_[i >> kBits][i & kMask]; }
    void push_back(const T& value) {
        if ((count_ & kMask) == 0) {
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(kMask + 1));
        }
        blocks_.back()[count_ & kMask] = value;
        ++count_;
    }
    // Grows to `count` elements, the new ones unset, so that threads can
    // each fill their own.
    void resize(std::size_t count) {
        while (blocks_.size() * (kMask + 1) < count) {
            blocks_.push_back(std::make_unique_for_overwrite<T[]>(kMask + 1));
        }
        count_ = count;
    }
    std::size_t bytes() const { return blocks_.size() * (kMask + 1) * sizeof(T); }

  private:
    static constexpr std::size_t kBits = 16;
    static constexpr std::size_t kMask = (std::size_t{1} << kBits) - 1;
    std::vector<std::unique_ptr<T[]>> blocks_;
    std::size_t count_ = 0;
};
