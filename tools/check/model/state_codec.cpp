// Packing states into keys and back.
#include "model/state_codec.hpp"

#include <algorithm>
#include <bit>

namespace {

// Codes run from 0 to count - 1, so the width is that of the largest code: 5 values give
// bit_width(4) = 3 bits. A set of one value needs no bits, and the test also keeps an empty set
// from wrapping count - 1 around.
std::uint32_t width_for(std::size_t count) {
    return count <= 1 ? 0 : static_cast<std::uint32_t>(std::bit_width(count - 1));
}

}  // namespace

// Carried is tested first, so the room of a carried item does not matter. Any negative room counts
// as nowhere, kUnplacedRoom too: a decoded blind item needs a real room before it is encoded
// again.
std::int32_t place_number(const ItemPlace& place) {
    return place.carried    ? kPlaceCarried
           : place.room < 0 ? kPlaceNowhere
                            : place_in_room(place.room);
}

ItemPlace place_of(std::int32_t number) {
    if (number == kPlaceCarried) {
        return {-1, true};
    }
    return {number >= 2 ? number - 2 : -1, false};
}

// The order of the place calls fixes the layout: the room first, then the flags, then the items,
// each taking the next free bits. Two codecs built from the same sets give the same keys.
StateCodec::StateCodec(const ReachableValues& values, const BlindItems& blind) {
    for (std::size_t r = 0; r < values.rooms.size(); ++r) {
        if (values.rooms[r]) {
            room_.values.push_back(static_cast<std::int32_t>(r));
        }
    }
    place(room_);
    for (const ValueSet& set : values.flags) {
        Field field;
        field.raw = set.any;
        field.values = set.values;
        place(field);
        flags_.push_back(std::move(field));
    }
    for (std::size_t i = 0; i < values.items.size(); ++i) {
        Field field;
        field.blind = i < blind.size() && blind[i];
        const std::vector<bool>& places = values.items[i];
        bool lying = false;
        for (std::size_t p = 0; p < places.size(); ++p) {
            if (!places[p]) {
                continue;
            }
            // All the rooms of a blind item shrink to one value: places 0, 1, 4 and 7 become
            // kPlaceLying, 0 and 1, which fit in 2 bits.
            if (field.blind && p >= 2) {
                lying = true;
            } else {
                field.values.push_back(static_cast<std::int32_t>(p));
            }
        }
        // kPlaceLying is below every place number, so putting it in front keeps the list sorted,
        // as code_of's binary search needs.
        if (lying) {
            field.values.insert(field.values.begin(), kPlaceLying);
        }
        place(field);
        items_.push_back(std::move(field));
    }
}

// Gives the field the next free bits. A field never straddles two words: with 60 bits used, one of
// 6 bits starts a new word at shift 0 and the last 4 bits stay unused. bits_ counts the fields'
// own bits without such gaps.
void StateCodec::place(Field& field) {
    field.width = field.raw ? 32 : width_for(field.values.size());
    // In a sorted list without duplicates, last - first + 1 equals the size only when no value is
    // skipped: 3, 4, 5 gives 3. The sum is done in 64 bits because the ends may lie a full 32-bit
    // range apart.
    field.range = !field.raw && !field.values.empty() &&
                  static_cast<std::int64_t>(field.values.back()) - field.values.front() + 1 ==
                      static_cast<std::int64_t>(field.values.size());
    if (used_ + field.width > 64) {
        ++words_;
        used_ = 0;
    }
    field.word = static_cast<std::uint32_t>(words_ - 1);
    field.shift = used_;
    used_ += field.width;
    bits_ += field.width;
}

// When this returns false, `code` holds nothing usable. An empty set has no valid value, so it
// fails for every one.
bool StateCodec::code_of(const Field& field, std::int32_t value, std::uint64_t& code) {
    if (field.raw) {
        // Going through 32 unsigned bits keeps a negative value from being sign-extended over the
        // neighbouring fields: -1 becomes 0xFFFFFFFF.
        code = static_cast<std::uint32_t>(value);
        return true;
    }
    if (field.range) {
        const std::int64_t offset = static_cast<std::int64_t>(value) - field.values.front();
        code = static_cast<std::uint64_t>(offset);
        return offset >= 0 && offset < static_cast<std::int64_t>(field.values.size());
    }
    const auto at = std::lower_bound(field.values.begin(), field.values.end(), value);
    code = static_cast<std::uint64_t>(at - field.values.begin());
    return at != field.values.end() && *at == value;
}

// The code must come from a key that encode filled with the same sets; it indexes the list without
// a bounds check.
std::int32_t StateCodec::value_of(const Field& field, std::uint64_t code) {
    if (field.raw) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(code));
    }
    return field.values[static_cast<std::size_t>(code)];
}

void StateCodec::add_mask(const Field& field, std::uint64_t* mask) {
    if (field.width > 0) {
        mask[field.word] |= (field.width == 64 ? ~0ULL : ((1ULL << field.width) - 1))
                            << field.shift;
    }
}

std::uint64_t StateCodec::read(const Field& field, const std::uint64_t* key) {
    // A field of no width may have been placed right after a full word, with shift 64, and
    // shifting a 64-bit word by 64 is undefined. Its only code is 0 anyway.
    if (field.width == 0) {
        return 0;
    }
    return (key[field.word] >> field.shift) & ((1ULL << field.width) - 1);
}

// The code is ORed in, so the field's bits must still be zero; encode clears the whole key first.
void StateCodec::write(const Field& field, std::uint64_t code, std::uint64_t* key) {
    if (field.width > 0) {
        key[field.word] |= code << field.shift;
    }
}

// On failure the key is left partly filled and must not be used. `state` needs an entry for each
// flag and item the codec was built with.
bool StateCodec::encode(const Snapshot& state, std::uint64_t* key) const {
    std::fill(key, key + words_, 0);
    std::uint64_t code = 0;
    if (!code_of(room_, state.current_room, code)) {
        return false;
    }
    write(room_, code, key);
    for (std::size_t f = 0; f < flags_.size(); ++f) {
        if (!code_of(flags_[f], state.flags[f], code)) {
            return false;
        }
        write(flags_[f], code, key);
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        std::int32_t number = place_number(state.items[i]);
        // The room has to be dropped just as the constructor dropped it, since the field's list
        // holds no room places to find.
        if (items_[i].blind && number >= 2) {
            number = kPlaceLying;
        }
        if (!code_of(items_[i], number, code)) {
            return false;
        }
        write(items_[i], code, key);
    }
    return true;
}

void StateCodec::decode(const std::uint64_t* key, Snapshot& state) const {
    state.current_room = room(key);
    for (std::size_t f = 0; f < flags_.size(); ++f) {
        state.flags[f] = value_of(flags_[f], read(flags_[f], key));
    }
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::int32_t number = item_place(key, i);
        // kPlaceLying is caught before place_of, which would turn it into an item that is nowhere.
        state.items[i] = number == kPlaceLying ? ItemPlace{kUnplacedRoom, false} : place_of(number);
    }
}

std::int32_t StateCodec::room(const std::uint64_t* key) const {
    return value_of(room_, read(room_, key));
}

// Reads one field without decoding the rest of the state. For a blind item the result may be
// kPlaceLying, which is not a place number.
std::int32_t StateCodec::item_place(const std::uint64_t* key, std::size_t item) const {
    return value_of(items_[item], read(items_[item], key));
}

std::int32_t StateCodec::flag_value(const std::uint64_t* key, std::size_t flag) const {
    return value_of(flags_[flag], read(flags_[flag], key));
}
