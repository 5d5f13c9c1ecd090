// The count of a set of states, which may exceed 64 bits, of the symbolic
// analyses and of the verdicts they hand the lint.
#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// An exact count of states, however many bits a state takes: a story of
// several parts multiplies their counts.
class StateCount {
  public:
    StateCount(std::uint64_t value = 0);
    StateCount& operator+=(const StateCount& other);
    friend StateCount operator+(StateCount a, const StateCount& b) { return a += b; }
    StateCount operator<<(int bits) const;
    friend bool operator==(const StateCount&, const StateCount&) = default;
    friend std::strong_ordering operator<=>(const StateCount& a, const StateCount& b);
    // The count when it fits, else the largest 64-bit value.
    explicit operator std::uint64_t() const;
    // In decimal digits, with no separators.
    std::string digits() const;

  private:
    std::vector<std::uint32_t> limbs_;  // lowest first, no zero limb on top
};

inline StateCount::StateCount(std::uint64_t value) {
    for (; value != 0; value >>= 32) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
    }
}

inline StateCount& StateCount::operator+=(const StateCount& other) {
    if (limbs_.size() < other.limbs_.size()) {
        limbs_.resize(other.limbs_.size(), 0);
    }
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        carry += limbs_[i];
        carry += i < other.limbs_.size() ? other.limbs_[i] : 0;
        limbs_[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    }
    return *this;
}

inline StateCount StateCount::operator<<(int bits) const {
    if (limbs_.empty() || bits <= 0) {
        return *this;
    }
    StateCount shifted;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int rest = bits % 32;
    shifted.limbs_.assign(whole, 0);
    std::uint32_t carry = 0;
    for (const std::uint32_t limb : limbs_) {
        shifted.limbs_.push_back(rest == 0 ? limb : (limb << rest) | carry);
        carry = rest == 0 ? 0 : limb >> (32 - rest);
    }
    if (carry != 0) {
        shifted.limbs_.push_back(carry);
    }
    return shifted;
}

inline std::strong_ordering operator<=>(const StateCount& a, const StateCount& b) {
    if (a.limbs_.size() != b.limbs_.size()) {
        return a.limbs_.size() <=> b.limbs_.size();
    }
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) {
            return a.limbs_[i] <=> b.limbs_[i];
        }
    }
    return std::strong_ordering::equal;
}

inline StateCount::operator std::uint64_t() const {
    if (limbs_.size() > 2) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    std::uint64_t value = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        value = (value << 32) | limbs_[i];
    }
    return value;
}

inline std::string StateCount::digits() const {
    if (limbs_.empty()) {
        return std::string(1, '0');
    }
    std::vector<std::uint32_t> rest = limbs_;
    std::string text;
    // Nine digits at a time: the remainders of dividing by 10^9.
    constexpr std::uint32_t kBase = 1000000000;
    while (!rest.empty()) {
        std::uint64_t remainder = 0;
        for (std::size_t i = rest.size(); i-- > 0;) {
            const std::uint64_t part = (remainder << 32) | rest[i];
            rest[i] = static_cast<std::uint32_t>(part / kBase);
            remainder = part % kBase;
        }
        while (!rest.empty() && rest.back() == 0) {
            rest.pop_back();
        }
        for (int d = 0; d < 9 && (remainder != 0 || !rest.empty()); ++d) {
            text.push_back(static_cast<char>('0' + remainder % 10));
            remainder /= 10;
        }
    }
    return {text.rbegin(), text.rend()};
}
