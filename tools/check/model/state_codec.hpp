// Compact state keys: the room, each flag's value and each item's place,
// each stored as its position in the set of values it can take, in as few
// bits as that set needs. The sets come from the over-approximation of what
// play reaches, so every reachable state has a key; the shipped story's
// states fit one 64-bit word.
#pragma once

#include <cstdint>
#include <vector>

#include "model/reach.hpp"
#include "snapshot.hpp"

// A blind item's place when it lies in some room, whichever.
constexpr std::int32_t kPlaceLying = -1;
// The room decode gives a blind item lying somewhere: no room yet.
constexpr std::int32_t kUnplacedRoom = -2;

class StateCodec {
  public:
    // Items marked in `blind` keep only whether they lie somewhere, are
    // carried or are nowhere.
    StateCodec(const ReachableValues& values, const BlindItems& blind = {});

    std::size_t words() const { return words_; }
    bool blind(std::size_t item) const { return items_[item].blind; }

    // False when a value lies outside its set, which a sound analysis never
    // lets happen: the caller stops rather than claim anything.
    bool encode(const Snapshot& state, std::uint64_t* key) const;
    // Fills the room, flags and item places of `state` (sized for the game);
    // a blind item lying somewhere gets room kUnplacedRoom, for the caller
    // to place.
    void decode(const std::uint64_t* key, Snapshot& state) const;

    std::int32_t room(const std::uint64_t* key) const;
    std::int32_t item_place(const std::uint64_t* key, std::size_t item) const;
    std::int32_t flag_value(const std::uint64_t* key, std::size_t flag) const;

    // Adds the bits of a field to `mask` (words() words).
    void mask_room(std::uint64_t* mask) const { add_mask(room_, mask); }
    void mask_flag(std::size_t flag, std::uint64_t* mask) const { add_mask(flags_[flag], mask); }
    void mask_item(std::size_t item, std::uint64_t* mask) const { add_mask(items_[item], mask); }

    std::size_t bits() const { return bits_; }

  private:
    struct Field {
        std::vector<std::int32_t> values;  // sorted; a value's code is its position
        bool raw = false;                  // any 32-bit value, stored as it is
        bool blind = false;
        std::uint32_t word = 0;
        std::uint32_t shift = 0;
        std::uint32_t width = 0;
        bool range = false;  // the values are consecutive: code = value - first
    };

    void place(Field& field);
    static bool code_of(const Field& field, std::int32_t value, std::uint64_t& code);
    static std::int32_t value_of(const Field& field, std::uint64_t code);
    static void add_mask(const Field& field, std::uint64_t* mask);
    static std::uint64_t read(const Field& field, const std::uint64_t* key);
    static void write(const Field& field, std::uint64_t code, std::uint64_t* key);

    Field room_;
    std::vector<Field> flags_;
    std::vector<Field> items_;
    std::size_t words_ = 1;
    std::size_t bits_ = 0;
    std::uint32_t used_ = 0;  // bits used in the last word
};

// An item's place number (see reach.hpp) and back.
std::int32_t place_number(const ItemPlace& place);
ItemPlace place_of(std::int32_t number);
