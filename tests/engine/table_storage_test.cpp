// The arena a table keeps its texts and lists in: every block it hands out
// is aligned as asked, lies apart from every other, and stays valid until
// the arena goes; strings and vectors built on it behave as usual.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "table_storage.hpp"

namespace {

TEST(TableArena, BlocksAreAlignedAndNeverOverlapWhateverTheirSizes) {
    TableArena arena;
    struct Block {
        unsigned char* bytes;
        std::size_t size;
        unsigned char fill;
    };
    std::vector<Block> blocks;
    // Small, odd, chunk-crossing and large sizes, with every alignment.
    const std::size_t sizes[] = {1, 3, 8, 17, 100, 1000, 4095, 4097, 9000, 16384, 40000};
    const std::size_t alignments[] = {1, 2, 4, 8, 16};
    unsigned char fill = 1;
    for (int round = 0; round < 20; ++round) {
        for (const std::size_t size : sizes) {
            const std::size_t alignment = alignments[(round + size) % 5];
            auto* bytes = static_cast<unsigned char*>(arena.allocate(size, alignment));
            ASSERT_NE(bytes, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignment, 0u) << size;
            std::memset(bytes, fill, size);
            blocks.push_back({bytes, size, fill});
            fill = static_cast<unsigned char>(fill % 250 + 1);
        }
    }
    for (const Block& block : blocks) {
        for (std::size_t i = 0; i < block.size; ++i) {
            ASSERT_EQ(block.bytes[i], block.fill) << "a later block overwrote this one";
        }
    }
}

TEST(TableArena, StringsAndVectorsOnItGrowAndKeepTheirContents) {
    TableArena arena;
    TableString text{TableAllocator<char>(&arena)};
    TableVector<int> numbers{TableAllocator<int>(&arena)};
    for (int i = 0; i < 5000; ++i) {
        text += static_cast<char>('a' + i % 26);
        numbers.push_back(i);
    }
    ASSERT_EQ(text.size(), 5000u);
    EXPECT_EQ(std::string_view(text).substr(0, 3), "abc");
    EXPECT_EQ(text[4999], static_cast<char>('a' + 4999 % 26));
    ASSERT_EQ(numbers.size(), 5000u);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(numbers[static_cast<std::size_t>(i)], i);
    }
    const TableString copy = text;
    EXPECT_EQ(copy, text);
    EXPECT_EQ(copy.get_allocator(), text.get_allocator());
}

}  // namespace
