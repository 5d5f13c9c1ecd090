// Handing out the arena's chunks.
#include "table_storage.hpp"

namespace {

// A block whose bytes are left as they are: every byte is written before it
// is read, so clearing them first would be wasted work.
std::unique_ptr<std::byte[]> uncleared_block(std::size_t bytes) {
    return std::unique_ptr<std::byte[]>(new std::byte[bytes]);
}

}  // namespace

void* TableArena::allocate(std::size_t bytes, std::size_t alignment) {
    if (bytes > kChunkSize / 4) {
        // A large request gets a block of its own, so no chunk is left half
        // used for it.
        large_.push_back(uncleared_block(bytes));
        return large_.back().get();
    }
    std::size_t start = (used_ + alignment - 1) & ~(alignment - 1);
    if (chunks_.empty() || start + bytes > kChunkSize) {
        chunks_.push_back(uncleared_block(kChunkSize));
        start = 0;
    }
    used_ = start + bytes;
    return chunks_.back().get() + start;
}
