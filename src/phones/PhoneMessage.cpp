/*
 * Turns the text of one message into a PhoneMessage, or into nothing when any part of it is off.
 * Parse bounds the length, cuts at the first space and passes the remainder to the reader for that
 * verb. Each reader checks its words before it hands a message back, so a caller never sees a
 * half-filled one. Nothing is kept between calls.
 */
#include "phones/PhoneMessage.h"

#include <charconv>
#include <limits>
#include <vector>

namespace
{
// The words of a message, split at single spaces; none when two spaces meet or the message
// starts or ends with one.
std::optional<std::vector<std::string_view>> Words(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t start = 0;
    // "<=" lets the loop run once more when the text ends in a space: "1 5 " comes to start 4,
    // equal to the size, finds an empty word and is refused. Empty text fails the same way, and
    // after a proper last word start is size + 1.
    while (start <= text.size())
    {
        const std::size_t space = std::min(text.find(' ', start), text.size());
        if (space == start)
        {
            return std::nullopt;
        }
        words.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

// A number as the page writes it: no plus sign, no leading zero, no "-0".
bool Plain(std::string_view word)
{
    if (word == "0")
    {
        return true;
    }
    // Past an optional minus the first digit must be 1 to 9, which turns away "-", "-0" and "007".
    // The characters after it are left to from_chars.
    const std::string_view digits = word.substr(!word.empty() && word.front() == '-' ? 1 : 0);
    return !digits.empty() && digits.front() >= '1' && digits.front() <= '9';
}

template <typename Number> std::optional<Number> ReadNumber(std::string_view word)
{
    Number number{};
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, number);
    // from_chars reports a value too large for Number as an error, but stops quietly at the first
    // foreign character: "12a" reads as 12, and only stop != end refuses it. It also takes "007",
    // hence Plain.
    if (error != std::errc() || stop != end || !Plain(word))
    {
        return std::nullopt;
    }
    return number;
}

bool AllOf(std::string_view word, std::string_view allowed)
{
    return word.find_first_not_of(allowed) == std::string_view::npos;
}

// The number of characters of well-formed UTF-8 without control characters; none otherwise.
std::optional<std::size_t> NameCharacters(std::string_view name)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size(); ++characters)
    {
        const auto lead = static_cast<unsigned char>(name[i]);
        // The leading bits of the first byte give the length of the sequence. A continuation byte
        // (0x80 to 0xBF) in this place gets 0 and is refused.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > name.size())
        {
            return std::nullopt;
        }
        // The mask keeps the payload bits of the first byte: 0x1F, 0x0F or 0x07 for two, three or
        // four bytes. The bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
        unsigned long point = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
        for (std::size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(name[i + k]);
            if ((next >> 6) != 0x2)
            {
                return std::nullopt;
            }
            point = (point << 6) | (next & 0x3Fu);
        }
        // The least code point for each length, indexed by length. A longer spelling than needed
        // is refused: C0 AF decodes to 0x2F, below 0x80.
        const unsigned long shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        const bool control = point < 0x20 || (point >= 0x7F && point < 0xA0);
        const bool surrogate = point >= 0xD800 && point <= 0xDFFF;
        if (point < shortest[length] || point > 0x10FFFF || control || surrogate)
        {
            return std::nullopt;
        }
        i += length;
    }
    return characters;
}

std::optional<PhoneMessage> ReadJoin(std::string_view rest)
{
    PhoneMessage message;
    message.kind = PhoneMessage::Kind::Join;
    const std::string_view code = rest.substr(0, rest.find(' '));
    if (code.size() != 4 || !AllOf(code, "0123456789"))
    {
        return std::nullopt;
    }
    message.code = std::string(code);
    // A space after the code promises a name, so "1234 " is refused for its empty name while
    // "1234" alone passes. Spaces inside the name stay.
    if (code.size() < rest.size())
    {
        const std::string_view name = rest.substr(code.size() + 1);
        const std::optional<std::size_t> characters = NameCharacters(name);
        // The test for zero characters must come before front() and back(), which need a name that
        // is not empty.
        if (!characters || *characters == 0 || *characters > PhoneMessage::NameLength ||
            name.front() == ' ' || name.back() == ' ')
        {
            return std::nullopt;
        }
        message.name = std::string(name);
    }
    return message;
}

std::optional<PhoneMessage> ReadBack(std::string_view ticket)
{
    if (ticket.size() != PhoneMessage::TicketLength || !AllOf(ticket, "0123456789abcdef"))
    {
        return std::nullopt;
    }
    PhoneMessage message;
    message.kind = PhoneMessage::Kind::Back;
    message.ticket = std::string(ticket);
    return message;
}

std::optional<PhoneMessage> ReadState(std::string_view rest)
{
    const std::optional<std::vector<std::string_view>> words = Words(rest);
    if (!words || words->size() != 4)
    {
        return std::nullopt;
    }
    const auto sequence = ReadNumber<std::uint32_t>((*words)[0]);
    const auto x = ReadNumber<std::int32_t>((*words)[1]);
    const auto y = ReadNumber<std::int32_t>((*words)[2]);
    const auto buttons = ReadNumber<unsigned>((*words)[3]);
    // Sequence 0 is refused because a phone's last applied number starts at 0 and a state must be
    // above it to count. Buttons are three bits, so 7 is all of them held.
    if (!sequence || *sequence == 0 || !x || !y || !buttons || *buttons > 7)
    {
        return std::nullopt;
    }
    // The kind is left at its default, State.
    PhoneMessage message;
    message.sequence = *sequence;
    message.x = *x;
    message.y = *y;
    message.buttons = *buttons;
    return message;
}
} // namespace

std::optional<PhoneMessage> PhoneMessage::Parse(std::string_view text)
{
    if (text.size() > LongestMessage)
    {
        return std::nullopt;
    }
    // Cutting only at the first space keeps a name such as "Ann Lee" in one piece for ReadJoin. A
    // verb with no space after it is refused.
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
    {
        return std::nullopt;
    }
    const std::string_view verb = text.substr(0, space);
    const std::string_view rest = text.substr(space + 1);
    if (verb == "s")
    {
        return ReadState(rest);
    }
    if (verb == "join")
    {
        return ReadJoin(rest);
    }
    if (verb == "back")
    {
        return ReadBack(rest);
    }
    return std::nullopt;
}
