// The remotes seen and the tally of their first or last votes.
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
    EXPECT_FALSE(book.Note(0x4A3F21, 2));
    EXPECT_EQ(book.RemotesSeen(), 3u);
    // A, B, C, D, E, F. First: 12ABCD A, 0A1B2C C, 4A3F21 F.
    EXPECT_EQ(book.TallyOf(RemoteBook::Rule::FirstVote), (RemoteBook::Tally{1, 0, 1, 0, 0, 1}));
    // Last: 12ABCD E, 0A1B2C C, 4A3F21 B.
    EXPECT_EQ(book.TallyOf(RemoteBook::Rule::LastVote), (RemoteBook::Tally{0, 1, 1, 0, 1, 0}));
}

TEST(RemoteBook, TallyTableAndJsonLineNameTheirRule)
{
    const RemoteBook::Tally tally{12, 0, 3, 1, 0, 2};
    const std::string rows =
        "answer     count\n"
        "A             12\n"
        "B              0\n"
        "C              3\n"
        "D              1\n"
        "E              0\n"
        "F              2\n"
        "total         18\n";
    EXPECT_EQ(TallyTable(tally, RemoteBook::Rule::LastVote), "tally of each remote's last vote\n" + rows);
    EXPECT_EQ(TallyTable(tally, RemoteBook::Rule::FirstVote), "tally of each remote's first vote (--unique)\n" + rows);
    EXPECT_EQ(TallyJsonLine(tally, RemoteBook::Rule::LastVote),
              R"({"type":"tally","rule":"last","tally":{"A":12,"B":0,"C":3,"D":1,"E":0,"F":2},"remotes":18})"
              "\n");
    EXPECT_EQ(TallyJsonLine(tally, RemoteBook::Rule::FirstVote),
              R"({"type":"tally","rule":"first","tally":{"A":12,"B":0,"C":3,"D":1,"E":0,"F":2},"remotes":18})"
              "\n");
}

}  // namespace
}  // namespace ombrivote::votelog
