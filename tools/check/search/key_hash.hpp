// The hash and the comparison of fixed-width state keys (a number of 64-bit
// words), shared by the state store, the key map and the search.
#pragma once

#include <cstddef>
#include <cstdint>

// Spreads every bit of `h` over the whole word.
inline std::uint64_t mix_key_bits(std::uint64_t h) {
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebULL;
    h ^= h >> 31;
    return h;
}

inline std::uint64_t hash_key(const std::uint64_t* key, std::size_t words) {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (std::size_t i = 0; i < words; ++i) {
        h = mix_key_bits(h ^ key[i]);
    }
    return h;
}

// Keys are a word or two long: a plain loop compares them quicker than a
// call to a library comparison would.
inline bool same_key(const std::uint64_t* a, const std::uint64_t* b, std::size_t words) {
    for (std::size_t i = 0; i < words; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}
