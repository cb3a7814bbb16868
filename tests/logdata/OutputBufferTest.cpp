// The buffer of converted bytes: what it holds after appends, writes into its room, growth and
// swaps.
#include "OutputBuffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace fmc::convert {
namespace {

// Appended pieces, values written into its room and committed, and pieces larger than all it
// held: what it holds is always what was put in, in order, also once it has grown many times.
TEST(OutputBuffer, HoldsWhatWasAppendedAndCommittedAcrossGrowth) {
    OutputBuffer buffer;
    std::string expected;
    for (std::size_t i = 0; i < 3000; ++i) {
        const std::string piece(i % 7 == 0 ? 0 : i % 97, static_cast<char>('a' + i % 26));
        buffer.Append(piece);
        expected += piece;
        buffer.Append(';');
        expected += ';';
        // Room for more than is written: only what reaches the committed end counts.
        char* at = buffer.Room(64 + i);
        for (std::size_t k = 0; k < i % 5; ++k) {
            *at++ = static_cast<char>('0' + k);
            expected += static_cast<char>('0' + k);
        }
        buffer.Commit(at);
    }
    const std::string large(100000, 'x');
    buffer.Append(large);
    expected += large;
    ASSERT_EQ(buffer.Size(), expected.size());
    EXPECT_EQ(buffer.View(), expected);

    buffer.Clear();
    EXPECT_TRUE(buffer.Empty());
    buffer.Append("after");
    EXPECT_EQ(buffer.View(), "after");
}

TEST(OutputBuffer, SwapExchangesWhatTwoHold) {
    OutputBuffer first;
    OutputBuffer second;
    first.Append("row 1\n");
    second.Swap(first);
    EXPECT_TRUE(first.Empty());
    first.Append("again");
    EXPECT_EQ(first.View(), "again");
    EXPECT_EQ(second.View(), "row 1\n");
}

} // namespace
} // namespace fmc::convert
