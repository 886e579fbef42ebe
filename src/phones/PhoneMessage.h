#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a phone's page says to the game: one WebSocket text message each, words separated by
// single spaces.
//   "join <code> <name>"   the four-digit join code; the name the player typed (may be
//                          absent; at most NameLength characters of UTF-8, no control
//                          characters)
//   "back <ticket>"        a phone that lost its connection asks for its controller again
//   "s <sequence> <x> <y> <buttons>"
//                          the whole state of the controller: the sequence number counts up
//                          from 1; x and y are the motion counts since the page joined, in
//                          all; buttons: 1 left, 2 right, 4 middle (pause)
// A message that does not read exactly so is refused whole.
struct PhoneMessage
{
    enum class Kind
    {
        Join,
        Back,
        State
    };

    // Longer messages are refused before they are read.
    static constexpr std::size_t LongestMessage = 128;
    static constexpr std::size_t NameLength = 16;   // characters, not bytes
    static constexpr std::size_t TicketLength = 32; // lower-case hexadecimal digits

    static std::optional<PhoneMessage> Parse(std::string_view text);

    Kind kind = Kind::State;
    std::string code;   // Join
    std::string name;   // Join: empty when the player typed none
    std::string ticket; // Back
    std::uint32_t sequence = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    unsigned buttons = 0; // 0 to 7
};
