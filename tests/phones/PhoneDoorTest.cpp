// Who may take a controller: the join code, the lock-out after wrong codes, the phones' limit
// and the pages' origin.
#include "phones/PhoneDoor.h"

#include "phones/PhoneTestClock.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Answer = PhoneDoor::Answer;
using std::chrono::milliseconds;
using std::chrono::seconds;

bool FourDigits(const std::string& code)
{
    return code.size() == 4 && code.find_first_not_of("0123456789") == std::string::npos;
}

class PhoneDoorTest : public ::testing::Test
{
protected:
    // A code that is not the door's.
    std::string Wrong() const { return door.Code() == "0000" ? "0001" : "0000"; }
    void GuessWrong(const std::string& address, int times)
    {
        for (int i = 0; i < times; ++i)
        {
            door.TryCode(address, Wrong(), 0);
        }
    }

    PhoneTestClock clock;
    PhoneDoor door{clock.Clock(), CountingRandom()};
};
} // namespace

TEST(PhoneDoorCode, EveryNewCodeIsFourDigitsAndNotThePreviousOne)
{
    struct Case
    {
        const char* source;
        std::function<unsigned()> random;
    };
    const std::vector<Case> cases = {
        {"counting", CountingRandom()},
        {"always the same draw", [] { return 1234u; }},
        {"always zero", [] { return 0u; }},
        {"always the largest", [] { return ~0u; }},
        {"small numbers", [n = 0u]() mutable { return n++ % 3; }},
    };
    for (const Case& c : cases)
    {
        PhoneTestClock clock;
        PhoneDoor door(clock.Clock(), c.random);
        for (int opening = 0; opening < 2000; ++opening)
        {
            const std::string previous = door.Code();
            door.NewCode();
            ASSERT_TRUE(FourDigits(door.Code())) << c.source << ": " << door.Code();
            ASSERT_NE(door.Code(), previous) << c.source;
        }
    }
}

TEST(PhoneDoorCode, SmallDrawsAreWrittenWithLeadingZeros)
{
    PhoneTestClock clock;
    EXPECT_EQ(PhoneDoor(clock.Clock(), [] { return 7u; }).Code(), "0007");
    EXPECT_EQ(PhoneDoor(clock.Clock(), [] { return 10000u + 42u; }).Code(), "0042");
}

TEST(PhoneDoorCode, CodesOfManyOpeningsSpreadOverAllFourDigits)
{
    PhoneTestClock clock;
    PhoneDoor door(clock.Clock(), CountingRandom());
    std::vector<int> firstDigits(10, 0);
    for (int opening = 0; opening < 1000; ++opening)
    {
        door.NewCode();
        ++firstDigits[static_cast<std::size_t>(door.Code()[0] - '0')];
    }
    for (const int count : firstDigits)
    {
        EXPECT_GT(count, 50);
    }
}

TEST_F(PhoneDoorTest, TheRightCodeIsWelcomeAndAWrongOneIsNot)
{
    EXPECT_EQ(door.TryCode("10.0.0.2", Wrong(), 0), Answer::WrongCode);
    EXPECT_EQ(door.TryCode("10.0.0.2", door.Code(), 0), Answer::Welcome);
    const std::string old = door.Code();
    door.NewCode();
    EXPECT_EQ(door.TryCode("10.0.0.3", old, 0), Answer::WrongCode) << "the last opening's code";
}

TEST_F(PhoneDoorTest, TheFifthWrongCodeMakesTheAddressWaitEvenWithTheRightCode)
{
    GuessWrong("10.0.0.2", PhoneDoor::WrongCodesBeforeWait - 1);
    EXPECT_EQ(door.WaitLeft("10.0.0.2"), EventTime::zero());
    EXPECT_EQ(door.TryCode("10.0.0.2", Wrong(), 0), Answer::Wait);
    EXPECT_EQ(door.WaitLeft("10.0.0.2"), seconds(30));

    clock.Pass(seconds(10));
    EXPECT_EQ(door.TryCode("10.0.0.2", door.Code(), 0), Answer::Wait);
    EXPECT_EQ(door.WaitLeft("10.0.0.2"), seconds(20)) << "trying does not lengthen the wait";
    clock.Pass(seconds(20) - milliseconds(1));
    EXPECT_EQ(door.TryCode("10.0.0.2", door.Code(), 0), Answer::Wait);

    clock.Pass(milliseconds(1));
    EXPECT_EQ(door.WaitLeft("10.0.0.2"), EventTime::zero());
    EXPECT_EQ(door.TryCode("10.0.0.2", door.Code(), 0), Answer::Welcome);
}

TEST_F(PhoneDoorTest, AfterTheWaitTheAddressHasFiveTriesAgain)
{
    GuessWrong("10.0.0.2", PhoneDoor::WrongCodesBeforeWait);
    clock.Pass(PhoneDoor::WaitAfterWrongCodes);
    for (int i = 1; i < PhoneDoor::WrongCodesBeforeWait; ++i)
    {
        EXPECT_EQ(door.TryCode("10.0.0.2", Wrong(), 0), Answer::WrongCode) << i;
    }
    EXPECT_EQ(door.TryCode("10.0.0.2", Wrong(), 0), Answer::Wait);
}

TEST_F(PhoneDoorTest, TheRightCodeForgetsTheAddressesWrongOnes)
{
    GuessWrong("10.0.0.2", PhoneDoor::WrongCodesBeforeWait - 1);
    EXPECT_EQ(door.TryCode("10.0.0.2", door.Code(), 0), Answer::Welcome);
    GuessWrong("10.0.0.2", PhoneDoor::WrongCodesBeforeWait - 1);
    EXPECT_EQ(door.WaitLeft("10.0.0.2"), EventTime::zero());
    EXPECT_EQ(door.TryCode("10.0.0.2", Wrong(), 0), Answer::Wait);
}

TEST_F(PhoneDoorTest, OtherAddressesDoNotWaitForOneThatGuessedWrong)
{
    GuessWrong("10.0.0.2", PhoneDoor::WrongCodesBeforeWait);
    GuessWrong("10.0.0.3", PhoneDoor::WrongCodesBeforeWait - 1);
    EXPECT_EQ(door.TryCode("10.0.0.4", door.Code(), 0), Answer::Welcome);
    EXPECT_EQ(door.TryCode("10.0.0.3", door.Code(), 0), Answer::Welcome);
    EXPECT_EQ(door.TryCode("10.0.0.2", door.Code(), 0), Answer::Wait);
}

TEST_F(PhoneDoorTest, ANewCodeLetsEveryAddressTryAfresh)
{
    GuessWrong("10.0.0.2", PhoneDoor::WrongCodesBeforeWait);
    door.NewCode();
    EXPECT_EQ(door.WaitLeft("10.0.0.2"), EventTime::zero());
    EXPECT_EQ(door.TryCode("10.0.0.2", door.Code(), 0), Answer::Welcome);
}

TEST_F(PhoneDoorTest, TheRightCodeFindsTheRoomFullAtEightPhones)
{
    EXPECT_EQ(door.TryCode("10.0.0.2", door.Code(), PhoneDoor::MostPhones - 1), Answer::Welcome);
    EXPECT_EQ(door.TryCode("10.0.0.2", door.Code(), PhoneDoor::MostPhones), Answer::Full);
    EXPECT_EQ(door.TryCode("10.0.0.2", Wrong(), PhoneDoor::MostPhones), Answer::WrongCode)
        << "a full room does not tell a wrong code is wrong any less";
}

TEST(PhoneDoorOrigin, OnlyTheGamesOwnPagesAtItsPortMayConnect)
{
    const std::vector<std::string> own = {"192.168.1.20", "10.0.0.5", "127.0.0.1", "localhost"};
    struct Case
    {
        std::string origin;
        bool own;
    };
    const std::vector<Case> cases = {
        {"http://192.168.1.20:7777", true},
        {"http://10.0.0.5:7777", true},
        {"http://127.0.0.1:7777", true},
        {"http://localhost:7777", true},
        {"HTTP://LocalHost:7777", true},
        {"", false},
        {"null", false},
        {"http://192.168.1.20", false},
        {"http://192.168.1.20:7778", false},
        {"http://192.168.1.20:77770", false},
        {"http://192.168.1.20:07777", false},
        {"http://192.168.1.20:7777/", false},
        {"http://192.168.1.20:7777/play", false},
        {"https://192.168.1.20:7777", false},
        {"ws://192.168.1.20:7777", false},
        {"http://192.168.1.21:7777", false},
        {"http://192.168.1.2:7777", false},
        {"http://evil.example:7777", false},
        {"http://192.168.1.20.evil.example:7777", false},
        {"http://user@192.168.1.20:7777", false},
        {"http://localhost:7777@evil.example:7777", false},
        {"http://:7777", false},
        {"http://192.168.1.20:7777 ", false},
        {" http://192.168.1.20:7777", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(PhoneDoor::OwnOrigin(c.origin, own, 7777), c.own) << '"' << c.origin << '"';
    }
    EXPECT_FALSE(PhoneDoor::OwnOrigin("http://localhost:7777", {}, 7777));
}
