// What the phone's page may say, and what is refused whole.
#include "phones/PhoneMessage.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Kind = PhoneMessage::Kind;

const std::string Ticket = "0123456789abcdef0123456789abcdef";

std::string Repeated(const std::string& part, int times)
{
    std::string whole;
    for (int i = 0; i < times; ++i)
    {
        whole += part;
    }
    return whole;
}

const std::string TwoByteE = "\xc3\xa9";
} // namespace

TEST(PhoneMessage, JoinsAndBacksReadTheirCodeNameAndTicket)
{
    struct Case
    {
        std::string text;
        Kind kind;
        std::string code;
        std::string name;
    };
    const std::vector<Case> cases = {
        {"join 1234", Kind::Join, "1234", ""},
        {"join 0000 Anna", Kind::Join, "0000", "Anna"},
        {"join 9999 Anna Lee", Kind::Join, "9999", "Anna Lee"},
        {"join 1234 Zo" + TwoByteE, Kind::Join, "1234", "Zo" + TwoByteE},
        {"join 1234 \xe5\x90\x8d\xe5\x89\x8d", Kind::Join, "1234", "\xe5\x90\x8d\xe5\x89\x8d"},
        {"join 1234 \xf0\x9f\x98\x80", Kind::Join, "1234", "\xf0\x9f\x98\x80"},
        {"join 1234 abcdefghijklmnop", Kind::Join, "1234", "abcdefghijklmnop"},
        // Sixteen characters of two bytes each: the limit counts characters, not bytes.
        {"join 1234 " + Repeated(TwoByteE, 16), Kind::Join, "1234", Repeated(TwoByteE, 16)},
        {"back " + Ticket, Kind::Back, "", ""},
    };
    for (const Case& c : cases)
    {
        const std::optional<PhoneMessage> message = PhoneMessage::Parse(c.text);
        ASSERT_TRUE(message) << c.text;
        EXPECT_EQ(message->kind, c.kind) << c.text;
        EXPECT_EQ(message->code, c.code) << c.text;
        EXPECT_EQ(message->name, c.name) << c.text;
        EXPECT_EQ(message->ticket, c.kind == Kind::Back ? Ticket : "") << c.text;
    }
}

TEST(PhoneMessage, StatesReadTheirWholeRange)
{
    struct Case
    {
        std::string text;
        std::uint32_t sequence;
        std::int32_t x;
        std::int32_t y;
        unsigned buttons;
    };
    const std::vector<Case> cases = {
        {"s 1 0 0 0", 1, 0, 0, 0},
        {"s 2 -5 3 5", 2, -5, 3, 5},
        {"s 4294967295 -2147483648 2147483647 7", 4294967295u, -2147483647 - 1, 2147483647, 7},
        {"s 10 20 -20 2", 10, 20, -20, 2},
    };
    for (const Case& c : cases)
    {
        const std::optional<PhoneMessage> message = PhoneMessage::Parse(c.text);
        ASSERT_TRUE(message) << c.text;
        EXPECT_EQ(message->kind, Kind::State) << c.text;
        EXPECT_EQ(message->sequence, c.sequence) << c.text;
        EXPECT_EQ(message->x, c.x) << c.text;
        EXPECT_EQ(message->y, c.y) << c.text;
        EXPECT_EQ(message->buttons, c.buttons) << c.text;
    }
}

TEST(PhoneMessage, AnythingNotWrittenExactlySoIsRefused)
{
    const std::vector<std::string> refused = {
        "",
        " ",
        "join",
        "join ",
        "join 123",
        "join 12345",
        "join 12a4",
        "join -123",
        "join  1234",
        "join 1234 ", // a space but no name
        "join 1234  Anna",
        "join 1234 Anna ",
        "join 1234 abcdefghijklmnopq", // 17 characters
        "join 1234 " + Repeated(TwoByteE, 17),
        "join 1234 An\tna",
        "join 1234 An\nna",
        "join 1234 An\x7fna",
        "join 1234 An\xc2\x85na",     // a control character of Latin-1's upper half
        "join 1234 \xc0\xaf",         // '/' in two bytes
        "join 1234 \xe0\x80\xaf",     // '/' in three bytes
        "join 1234 \xf0\x82\x82\xac", // the euro sign in four bytes
        "join 1234 \xed\xa0\x80",     // half of a surrogate pair
        "join 1234 \xf4\x90\x80\x80", // beyond the last character
        "join 1234 \x80"
        "abc",              // a continuation byte first
        "join 1234 Zo\xc3", // a character cut short
        "join 1234 \xff",
        std::string("join 1234 An\0na", 15),
        "Join 1234",
        "back",
        "back " + Ticket.substr(1),
        "back " + Ticket + "0",
        "back 0123456789ABCDEF0123456789ABCDEF",
        "back " + Ticket.substr(1) + "g",
        "back " + Ticket + " ",
        "s",
        "s 1 1 1",
        "s 1 1 1 1 1",
        "s  1 1 1 1",
        "s 1 1 1 1 ",
        "s 0 1 1 0", // the sequence counts from 1
        "s -1 0 0 0",
        "s 4294967296 0 0 0", // beyond the sequence's range
        "s 1 2147483648 0 0", // beyond the totals' range
        "s 1 0 -2147483649 0",
        "s 1 +1 0 0",
        "s +1 1 0 0",
        "s 1 1 0 +1",
        "s 1 01 0 0", // leading zeros
        "s 01 1 0 0",
        "s 1 1 0 07",
        "s 1 -01 0 0",
        "s 1 -0 0 0",
        "s 1 0 0 8",
        "s 1 0x10 0 0",
        "s 1 1.5 0 0",
        "s 1 1e3 0 0",
        "s 1 a 0 0",
        "s 1 - 0 0",
        "s 1 1 1 1\n",
        "state 1 1 1 1",
        "join 1234 " + Repeated("a", 200),
    };
    for (const std::string& text : refused)
    {
        EXPECT_FALSE(PhoneMessage::Parse(text)) << '"' << text << '"';
    }
}
