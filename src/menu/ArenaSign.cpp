/*
 * Shows the arena that is chosen next and lets robots change it by rolling onto the sign. Update
 * compares the robots on the sign with those of the update before, moves the shared choice on for
 * each newcomer, and redraws the picture and caption through ShowChoice. The choice itself lives
 * in ArenaChoice, so whoever changes it elsewhere must call ShowChoice too.
 */
#include "menu/ArenaSign.h"

#include "Core/ContentManager.h"
#include "gui/ReadableText.h"
#include "match/ArenaChoice.h"
#include "players/Player.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>
#include <utility>

namespace
{
constexpr unsigned CaptionSize = 26;
constexpr unsigned HowToSize = 22;
const sf::Color FrameColour(90, 200, 255);
const sf::Color CaptionColour(200, 225, 245);
} // namespace

ArenaSign::ArenaSign(ArenaChoice& arenas, const ContentManager& manager, const sf::Font* font)
    : choice(arenas), content(manager)
{
    frame.setPosition(Left, Top);
    frame.setSize({Width, Height});
    frame.setFillColor(sf::Color(10, 12, 24));
    frame.setOutlineColor(FrameColour);
    frame.setOutlineThickness(4.0f);
    picture.setPosition(Left, Top);
    if (font)
    {
        caption.setFont(*font);
    }
    caption.setCharacterSize(CaptionSize);
    caption.setFillColor(CaptionColour);
    if (font)
    {
        howTo.setFont(*font);
    }
    howTo.setCharacterSize(HowToSize);
    howTo.setFillColor(sf::Color(140, 170, 200));
    howTo.setString("roll onto the picture for the next");
    ReadableText::CentreOn(howTo, {Left + Width * 0.5f, Top + Height + 62.0f});
    ShowChoice();
}

bool ArenaSign::Covers(sf::Vector2f point)
{
    return point.x >= Left && point.x < Left + Width && point.y >= Top && point.y < Top + Height;
}

void ArenaSign::Update(const std::vector<Player*>& robots)
{
    std::vector<const Player*> now;
    bool changed = false;
    for (const Player* robot : robots)
    {
        if (!Covers(robot->position))
        {
            continue;
        }
        now.push_back(robot);
        // A robot that stays on the sign counts once. Two that arrive in the same update move the
        // choice on twice.
        if (std::find(onSign.begin(), onSign.end(), robot) == onSign.end())
        {
            choice.ChooseTheFollowing();
            changed = true;
        }
    }
    if (changed)
    {
        ShowChoice();
    }
    // The list is replaced whole, so a robot that rolled off counts again when it returns. Its
    // pointers are only compared, never followed, as a robot may be gone by the next update.
    onSign = std::move(now);
}

void ArenaSign::ShowChoice()
{
    const ArenaChoice::Arena& next = choice.Next();
    const ContentImage* small = content.GetImage(next.preview);
    if (small)
    {
        // The true resets the sprite's texture rectangle to the new picture's size; otherwise it
        // would keep the rectangle of the one before.
        picture.setTexture(small->Texture(), true);
        const sf::Vector2u size = small->Size();
        // Any picture is stretched to fill the sign: one of 480 by 270 gets a scale of 0.5 both
        // ways. The lower bound of 1 avoids a division by zero.
        picture.setScale(Width / static_cast<float>(std::max(size.x, 1u)),
                         Height / static_cast<float>(std::max(size.y, 1u)));
    }
    // Without a preview the sprite may still hold the last arena's texture, so it is made
    // invisible and the dark frame shows instead.
    picture.setColor(small ? sf::Color::White : sf::Color::Transparent);
    caption.setString("Arena: " + next.name + (choice.Rotates() ? " (then the next)" : ""));
    ReadableText::CentreOn(caption, {Left + Width * 0.5f, Top + Height + 30.0f});
}

void ArenaSign::Draw(sf::RenderTarget& target) const
{
    // The frame is filled, so it has to go under the picture.
    target.draw(frame);
    target.draw(picture);
    target.draw(caption);
    target.draw(howTo);
}
