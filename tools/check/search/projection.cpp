// Cutting a mask into stretches of set bits, each placed right after the
// one before it and split where it would cross into the next output word.
#include "search/projection.hpp"

#include <algorithm>
#include <bit>

namespace {

std::uint64_t ones(std::uint32_t width) {
    return width == 64 ? ~0ULL : (1ULL << width) - 1;
}

}  // namespace

Projection::Projection(const std::uint64_t* mask, std::size_t words, std::size_t choice_bits)
    : bits_(choice_bits) {
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t rest = mask[w];
        while (rest != 0) {
            auto shift = static_cast<std::uint32_t>(std::countr_zero(rest));
            auto width = static_cast<std::uint32_t>(std::countr_one(rest >> shift));
            rest &= shift + width == 64 ? 0 : ~0ULL << (shift + width);
            while (width > 0) {
                const auto to_shift = static_cast<std::uint32_t>(bits_ % 64);
                const std::uint32_t part = std::min(width, 64 - to_shift);
                runs_.push_back({ones(part), static_cast<std::uint32_t>(w), shift,
                                 static_cast<std::uint32_t>(bits_ / 64), to_shift});
                bits_ += part;
                shift += part;
                width -= part;
            }
        }
    }
    words_ = bits_ == 0 ? 1 : (bits_ + 63) / 64;
}
