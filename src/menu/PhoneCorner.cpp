/*
 * Connects the start menu to the phone room: it opens and closes the room, keeps the join card in
 * step with it, and tells each phone the colour of its robot. Controller numbers from the menu are
 * turned into the phone source's device numbers by PhoneOf, and it is these that the room's Paint
 * takes. Without a room, or for the colours without a source, the calls do nothing.
 */
#include "menu/PhoneCorner.h"

#include "gui/PlayerMark.h"
#include "input/InputManager.h"
#include "phones/PhoneRoom.h"

#include <cstdio>

namespace
{
constexpr const char* NoColour = "none";
} // namespace

PhoneCorner::PhoneCorner(MenuPhones roomAndSource, const sf::Font* cardFont)
    : phones(roomAndSource), font(cardFont)
{
    ShowCard();
}

bool PhoneCorner::Open(PhoneRoom& room, std::ostream& out)
{
    if (!room.Open())
    {
        out << room.Problem() << '\n' << std::flush;
        return false;
    }
    out << "Phones: join at " << room.JoinAddress() << '\n' << std::flush;
    return true;
}

std::string PhoneCorner::Toggle(std::ostream& out)
{
    if (!phones.room)
    {
        return "";
    }
    std::string problem;
    if (phones.room->IsOpen())
    {
        phones.room->Close();
    }
    else if (!Open(*phones.room, out))
    {
        problem = phones.room->Problem();
    }
    // Needed on each path: it removes the card after a closing or a failed opening and makes a new
    // one after a successful opening.
    ShowCard();
    return problem;
}

bool PhoneCorner::IsOpen() const
{
    return phones.room && phones.room->IsOpen();
}

// The card says what the room says now: a new opening has a new join code.
void PhoneCorner::ShowCard()
{
    if (!IsOpen())
    {
        card.reset();
        return;
    }
    const PhoneRoom::QrCode qr = PhoneRoom::Encode(phones.room->JoinAddress());
    card = std::make_unique<JoinCard>(font, QrGrid(qr.size, qr.dark), phones.room->Address(),
                                      phones.room->JoinCode());
}

void PhoneCorner::Draw(sf::RenderTarget& target) const
{
    if (card)
    {
        card->Draw(target);
    }
}

void PhoneCorner::RobotJoined(const InputManager& input, int controller, int playerNumber)
{
    const int phone = PhoneOf(input, controller);
    // A phone number of 0 or more also proves that there is a room, since PhoneOf gives -1 without
    // one.
    if (phone >= 0)
    {
        phones.room->Paint(phone, ColourName(PlayerMark::LookOf(playerNumber).body));
    }
}

void PhoneCorner::RobotLeft(const InputManager& input, int controller)
{
    const int phone = PhoneOf(input, controller);
    if (phone >= 0)
    {
        phones.room->Paint(phone, NoColour);
    }
}

void PhoneCorner::NoRobots(const InputManager& input)
{
    if (!phones.room || !phones.source)
    {
        return;
    }
    // Device numbers run from 0 without gaps, so the first one with no controller number ends the
    // loop.
    for (int phone = 0; input.NumberOf(*phones.source, phone) >= 0; ++phone)
    {
        phones.room->Paint(phone, NoColour);
    }
}

std::string PhoneCorner::ColourName(sf::Color colour)
{
    // Room for "#", six hex digits and the closing zero. The colour 90, 200, 255 becomes
    // "#5ac8ff".
    char name[8];
    std::snprintf(name, sizeof name, "#%02x%02x%02x", colour.r, colour.g, colour.b);
    return name;
}

// The phones arrive in the order of their devices, so the first device the input manager
// has not seen ends the search.
int PhoneCorner::PhoneOf(const InputManager& input, int controller) const
{
    if (!phones.room || !phones.source || controller < 0)
    {
        return -1;
    }
    for (int phone = 0;; ++phone)
    {
        const int number = input.NumberOf(*phones.source, phone);
        // One test covers both ends of the search. If devices 0 and 1 are controllers 2 and 5,
        // controller 5 gives phone 1, while controller 3 runs on to device 2, which has no number,
        // and gives -1.
        if (number < 0 || number == controller)
        {
            return number < 0 ? -1 : phone;
        }
    }
}
