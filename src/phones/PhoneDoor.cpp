/*
 * Keeps the current join code and, by address, the count of wrong tries and the end of a wait. A
 * try is checked for a running wait first, then for the code, and only then for room, so a phone
 * learns that the game is full only with the right code. The check of a page's origin uses none of
 * this state.
 */
#include "phones/PhoneDoor.h"

#include <algorithm>
#include <cctype>

namespace
{
constexpr unsigned Codes = 10000; // "0000" to "9999"

std::string FourDigits(unsigned number)
{
    std::string digits = std::to_string(number);
    return std::string(4 - digits.size(), '0') + digits;
}

bool SameLetters(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char x, char y)
                      {
                          return std::tolower(static_cast<unsigned char>(x)) ==
                                 std::tolower(static_cast<unsigned char>(y));
                      });
}
} // namespace

PhoneDoor::PhoneDoor(Clock doorClock, std::function<unsigned()> randomBits)
    : clock(std::move(doorClock)), random(std::move(randomBits))
{
    code = FourDigits(random() % Codes);
}

void PhoneDoor::NewCode()
{
    // One of the other 9999 codes, each as likely: a player who saw the old one on the screen
    // cannot use it, and no redraw can go on for long.
    const auto previous = static_cast<unsigned>(std::stoul(code));
    // Draws from the 9999 numbers left and steps over the old code: with 0004 before, a draw of 3
    // stays 3 and a draw of 4 becomes 5.
    unsigned next = random() % (Codes - 1);
    if (next >= previous)
    {
        ++next;
    }
    code = FourDigits(next);
    guesses.clear();
}

PhoneDoor::Answer PhoneDoor::TryCode(const std::string& address, const std::string& tried,
                                     int phonesHeld)
{
    // During a wait even the right code is answered with Wait, and the try is not counted.
    if (WaitLeft(address) > EventTime::zero())
    {
        return Answer::Wait;
    }
    Guesses& from = guesses[address];
    if (tried != code)
    {
        // Four wrong tries get WrongCode; the fifth starts the wait.
        if (++from.wrong < WrongCodesBeforeWait)
        {
            return Answer::WrongCode;
        }
        // After the wait the address starts afresh.
        from = Guesses{0, clock() + WaitAfterWrongCodes};
        return Answer::Wait;
    }
    guesses.erase(address);
    return phonesHeld >= MostPhones ? Answer::Full : Answer::Welcome;
}

EventTime PhoneDoor::WaitLeft(const std::string& address) const
{
    const auto found = guesses.find(address);
    if (found == guesses.end())
    {
        return EventTime::zero();
    }
    return std::max(EventTime::zero(), found->second.waitUntil - clock());
}

bool PhoneDoor::OwnOrigin(const std::string& origin, const std::vector<std::string>& ownAddresses,
                          int port)
{
    const std::string scheme = "http://";
    const std::string portPart = ":" + std::to_string(port);
    // The length check comes first so that the cuts below cannot overlap and the host is never
    // empty. For localhost on port 8080 the scheme takes 7 characters and the port part 5, leaving
    // 9.
    if (origin.size() <= scheme.size() + portPart.size() ||
        !SameLetters(origin.substr(0, scheme.size()), scheme) ||
        origin.compare(origin.size() - portPart.size(), portPart.size(), portPart) != 0)
    {
        return false;
    }
    const std::string host =
        origin.substr(scheme.size(), origin.size() - scheme.size() - portPart.size());
    return std::any_of(ownAddresses.begin(), ownAddresses.end(),
                       [&host](const std::string& own) { return SameLetters(host, own); });
}
