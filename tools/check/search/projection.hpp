// The bits of a key that a mask selects, gathered into as few words as they
// fill, behind a choice of a few more bits: what a move's transition cache
// is indexed by. Two keys give the same projection exactly when they agree
// on the masked bits.
#pragma once

#include <cstdint>
#include <vector>

class Projection {
  public:
    // `mask` has `words` words; `choice_bits` low bits of the choice come
    // first, then the masked bits in key order.
    Projection(const std::uint64_t* mask, std::size_t words, std::size_t choice_bits);

    std::size_t bits() const { return bits_; }
    std::size_t words() const { return words_; }

    // Writes words() words to `out`.
    void project(const std::uint64_t* key, std::uint64_t choice, std::uint64_t* out) const {
        out[0] = choice;
        for (std::size_t w = 1; w < words_; ++w) {
            out[w] = 0;
        }
        for (const Run& run : runs_) {
            out[run.to_word] |= ((key[run.from_word] >> run.from_shift) & run.low_bits)
                                << run.to_shift;
        }
    }

    // The projection when it fits one word.
    std::uint64_t project_word(const std::uint64_t* key, std::uint64_t choice) const {
        std::uint64_t out = choice;
        for (const Run& run : runs_) {
            out |= ((key[run.from_word] >> run.from_shift) & run.low_bits) << run.to_shift;
        }
        return out;
    }

  private:
    // A stretch of set mask bits that lands within one output word.
    struct Run {
        std::uint64_t low_bits;  // `width` ones
        std::uint32_t from_word;
        std::uint32_t from_shift;
        std::uint32_t to_word;
        std::uint32_t to_shift;
    };

    std::vector<Run> runs_;
    std::size_t bits_;
    std::size_t words_;
};
