// The remotes seen and the tally of their last votes.
#include <gtest/gtest.h>

#include "votelog/remote_book.h"

namespace ombrivote::votelog {
namespace {

TEST(RemoteBook, FirstVotesAndLastVotes)
{
    RemoteBook book;
    EXPECT_TRUE(book.Note(0x12ABCD, 1));
    EXPECT_TRUE(book.Note(0x0A1B2C, 3));
    EXPECT_FALSE(book.Note(0x12ABCD, 2));
    EXPECT_TRUE(book.Note(0x4A3F21, 6));
    EXPECT_FALSE(book.Note(0x0A1B2C, 3));
    EXPECT_FALSE(book.Note(0x12ABCD, 5));
    EXPECT_EQ(book.RemotesSeen(), 3u);
    // A, B, C, D, E, blank: 12ABCD ended on E, 0A1B2C on C, 4A3F21 blank.
    EXPECT_EQ(book.LastVoteTally(), (RemoteBook::Tally{0, 0, 1, 0, 1, 1}));
}

TEST(RemoteBook, TallyTableAndJsonLine)
{
    const RemoteBook::Tally tally{12, 0, 3, 1, 0, 2};
    EXPECT_EQ(TallyTable(tally), "answer     count\n"
                                 "A             12\n"
                                 "B              0\n"
                                 "C              3\n"
                                 "D              1\n"
                                 "E              0\n"
                                 "blank          2\n"
                                 "total         18\n");
    EXPECT_EQ(TallyJsonLine(tally), "{\"tally\":{\"A\":12,\"B\":0,\"C\":3,\"D\":1,\"E\":0,\"blank\":2},\"remotes\":18}\n");
}

}  // namespace
}  // namespace ombrivote::votelog
