#include "gui/JoinCard.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>
#include <sstream>
#include <utility>

const sf::FloatRect JoinCard::Place(1664.0f, 270.0f, 250.0f, 576.0f);
const sf::FloatRect JoinCard::QrPlace(1673.0f, 318.0f, 232.0f, 232.0f);

namespace
{
constexpr float Inset = 10.0f; // from the card's edge to its words
const float Width = JoinCard::Place.width - 2.0f * Inset;
const float Middle = JoinCard::Place.left + JoinCard::Place.width * 0.5f;
constexpr unsigned SmallestSize = 12;
const sf::Color FrameFill(16, 22, 40, 240);
const sf::Color FrameEdge(90, 200, 255);
const sf::Color HeadingColour(200, 225, 245);
const sf::Color AddressColour(250, 250, 252);
const sf::Color CodeColour(255, 230, 140);
const sf::Color HintColour(150, 178, 205);
constexpr unsigned HeadingSize = 30;
constexpr unsigned SchemeSize = 26;
constexpr unsigned AddressSize = 42;
constexpr unsigned CodeSize = 52;
constexpr unsigned HintSize = 21;
// From the top of one line to the next, in character sizes.
constexpr float LineSpacing = 1.2f;
const char* const Hint = "Scan with a phone's camera, or type the address";

// The address's lines: "http://", the host, then ":port/", each short enough to be written
// large; an address of another shape stays one line.
std::vector<std::string> AddressParts(const std::string& address)
{
    const std::size_t slashes = address.find("://");
    const std::size_t colon = address.rfind(':');
    if (slashes == std::string::npos || colon == std::string::npos || colon <= slashes + 3)
    {
        return {address};
    }
    return {address.substr(0, slashes + 3), address.substr(slashes + 3, colon - slashes - 3),
            address.substr(colon)};
}
} // namespace

JoinCard::JoinCard(const sf::Font* wordsFont, QrGrid grid, const std::string& address,
                   const std::string& joinCode)
    : font(wordsFont), qr(std::move(grid))
{
    frame.setPosition(Place.left, Place.top);
    frame.setSize({Place.width, Place.height});
    frame.setFillColor(FrameFill);
    frame.setOutlineColor(FrameEdge);
    frame.setOutlineThickness(-3.0f);
    heading = Line("Join by phone", HeadingSize, Place.top + 8.0f, HeadingColour);
    const float belowAddress = WriteAddress(address, QrPlace.top + QrPlace.height + 12.0f);
    code = Line("Code " + joinCode, CodeSize, belowAddress + 4.0f, CodeColour);
    WriteHint(belowAddress + 14.0f + static_cast<float>(code.getCharacterSize()) * LineSpacing);
}

// A line of words centred across the card with its top at `top`, at the largest size up to
// `largest` at which it fits between the card's edges.
sf::Text JoinCard::Line(const std::string& words, unsigned largest, float top,
                        sf::Color colour) const
{
    sf::Text line;
    line.setString(words);
    line.setFillColor(colour);
    if (!font)
    {
        return line;
    }
    line.setFont(*font);
    line.setCharacterSize(largest);
    // Words grow with their size nearly in proportion: the first guess is close, and only a
    // few sizes have their glyphs made.
    const float widest = line.getLocalBounds().width;
    unsigned size = largest;
    if (widest > Width)
    {
        size = std::max(SmallestSize,
                        static_cast<unsigned>(static_cast<float>(largest) * Width / widest));
        line.setCharacterSize(size);
    }
    while (size > SmallestSize && line.getLocalBounds().width > Width)
    {
        line.setCharacterSize(--size);
    }
    // Words too long even for the smallest size are squeezed rather than cut.
    const float width = line.getLocalBounds().width;
    if (width > Width)
    {
        line.setScale(Width / width, 1.0f);
    }
    const sf::FloatRect glyphs = line.getLocalBounds();
    line.setOrigin(glyphs.left + glyphs.width * 0.5f, 0.0f);
    line.setPosition(Middle, top);
    return line;
}

// Returns the top of the line that would follow.
float JoinCard::WriteAddress(const std::string& address, float top)
{
    for (const std::string& part : AddressParts(address))
    {
        const bool scheme = part.find("://") != std::string::npos;
        addressLines.push_back(Line(part, scheme ? SchemeSize : AddressSize, top, AddressColour));
        top += static_cast<float>(addressLines.back().getCharacterSize()) * LineSpacing;
    }
    return top;
}

// The hint in as many lines as the card's width needs, the words kept whole.
void JoinCard::WriteHint(float top)
{
    std::istringstream words(Hint);
    std::string line;
    for (std::string word; words >> word;)
    {
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && Line(longer, HintSize, top, HintColour).getCharacterSize() < HintSize)
        {
            hintLines.push_back(Line(line, HintSize, top, HintColour));
            top += static_cast<float>(HintSize) * LineSpacing;
            line = word;
        }
        else
        {
            line = longer;
        }
    }
    if (!line.empty())
    {
        hintLines.push_back(Line(line, HintSize, top, HintColour));
    }
}

std::string JoinCard::AddressShown() const
{
    std::string address;
    for (const sf::Text& line : addressLines)
    {
        address += line.getString();
    }
    return address;
}

void JoinCard::Draw(sf::RenderTarget& target) const
{
    target.draw(frame);
    qr.Draw(target, QrPlace);
    if (!font)
    {
        return;
    }
    target.draw(heading);
    for (const sf::Text& line : addressLines)
    {
        target.draw(line);
    }
    target.draw(code);
    for (const sf::Text& line : hintLines)
    {
        target.draw(line);
    }
}
