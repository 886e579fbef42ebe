#include "gui/HealthBar.h"

#include "Core/ContentManager.h"
#include "Core/IniFile.h"
#include "Core/SaturatingInt.h"
#include "Core/SpriteAnimation.h"
#include "Core/SpriteBatch.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// No screen is near a million pixels wide: a longer bar looks no different, and the cap
// keeps every edge of an overfull bar within the range of pixel coordinates.
constexpr double LongestBar = 1.0e6;
// The label beside the frame: big enough to read on a screen of 800 x 450, where it
// is drawn at 5/12 of its size.
constexpr float MarkSize = 34.0f;
constexpr unsigned NameSize = 28;
constexpr float FrameHeight = 52.0f;
constexpr float LabelGap = 8.0f;
const sf::Color NameColour(245, 245, 250);

sf::Sprite* SpriteOf(const std::unique_ptr<SpriteAnimation>& part)
{
    return part ? part->GetSprite() : nullptr;
}

void PlacePart(const std::unique_ptr<SpriteAnimation>& part, sf::Vector2f at)
{
    if (sf::Sprite* sprite = SpriteOf(part))
    {
        sprite->setPosition(at);
    }
}

} // namespace

HealthBar::HealthBar(sf::Vector2f at, Parts barParts, sf::Vector2f barPlace,
                     sf::Vector2f effectPlace)
    : GuiElement(at), barOffset(barPlace), effectOffset(effectPlace), parts(std::move(barParts))
{
    if (sf::Sprite* bar = SpriteOf(parts.bar))
    {
        // The full frame's rectangle is what later cuts are measured against.
        const sf::IntRect full = bar->getTextureRect();
        bar->setTextureRect(full);
        fullWidth = full.width;
        bar->setPosition(position + barOffset);
    }
    PlacePart(parts.effect, position + effectOffset);
}

HealthBar::~HealthBar() = default;

void HealthBar::Update(float frameTime)
{
    for (SpriteAnimation* part : {GetBar(), GetFrame(), GetEffect(), GetBackground()})
    {
        if (part != nullptr)
        {
            part->Update(frameTime);
        }
    }
    CutBarToEnergy();
    PlacePart(parts.frame, position);
    PlacePart(parts.effect, position + effectOffset);
    PlacePart(parts.background, position);
}

void HealthBar::Draw(float)
{
    for (SpriteAnimation* part : {GetBackground(), GetBar(), GetFrame(), GetEffect()})
    {
        if (part != nullptr)
        {
            part->Draw();
        }
    }
    DrawLabel();
}

void HealthBar::ShowPlayer(int playerNumber, const std::string& playerName, const sf::Font* font,
                           sf::RenderTarget* into)
{
    mark = std::make_unique<PlayerMark>(playerNumber, false, font);
    name = playerName;
    target = into;
    if (font)
    {
        label.setFont(*font);
    }
    label.setCharacterSize(NameSize);
    label.setStyle(sf::Text::Bold);
    label.setFillColor(NameColour);
    label.setOutlineColor(sf::Color(0, 0, 0, 220));
    label.setOutlineThickness(2.0f);
}

std::string HealthBar::LabelWords() const
{
    if (!mark)
    {
        return "";
    }
    const EnergyReading shown = reading ? *reading : EnergyReading();
    const float beyond = shown.energy - static_cast<float>(shown.maxEnergy);
    // Whole points of weight: a charged robot gains many, and the bar only runs so far.
    if (beyond >= 1.0f && beyond < 1.0e9f)
    {
        return name + " +" + std::to_string(static_cast<long long>(beyond));
    }
    return name;
}

// The mark at the bar's outer end, the words after it; under a bar at the top of the
// screen, over one at the bottom.
void HealthBar::DrawLabel()
{
    if (!mark || !target)
    {
        return;
    }
    if (SpriteBatch* batch = SpriteBatch::OpenFor(target))
    {
        batch->Flush();
    }
    const bool top = position.y < 540.0f;
    const float middleY = top ? position.y + FrameHeight + LabelGap + MarkSize * 0.5f
                              : position.y - LabelGap - MarkSize * 0.5f;
    // A bar that keeps its right end has its label end there too, within the screen.
    const float frameWidth = GetFrame() && !GetFrame()->GetFrameRects().empty()
                                 ? static_cast<float>(GetFrame()->GetFrameRects()[0].width)
                                 : 0.0f;
    const float markX = shrinkLeft ? position.x + MarkSize * 0.5f + 6.0f
                                   : position.x + frameWidth - MarkSize * 0.5f - 6.0f;
    mark->SetBot(reading && reading->bot);
    mark->Draw(*target, sf::Vector2f(markX, middleY), MarkSize);
    if (!label.getFont())
    {
        return;
    }
    label.setString(LabelWords());
    const sf::FloatRect words = label.getLocalBounds();
    const float gap = MarkSize * 0.5f + 14.0f;
    label.setOrigin(shrinkLeft ? words.left : words.left + words.width,
                    words.top + words.height * 0.5f);
    label.setPosition(std::round(shrinkLeft ? markX + gap : markX - gap), std::round(middleY));
    target->draw(label);
}

double HealthBar::EnergyWidth() const
{
    const EnergyReading shown = reading ? *reading : EnergyReading();
    const double energy = shown.energy;
    const double maxEnergy = shown.maxEnergy;
    // A robot without any energy to have shows an empty bar rather than a division by 0.
    if (!(maxEnergy > 0.0))
    {
        return 0.0;
    }
    const double width = energy / maxEnergy * fullWidth;
    // Below nothing (or not a number) the cut would turn the bar's picture around.
    if (!(width > 0.0))
    {
        return 0.0;
    }
    const double longest = longestBar > 0 ? std::min<double>(longestBar, LongestBar) : LongestBar;
    return std::min(width, longest);
}

void HealthBar::CutBarToEnergy()
{
    sf::Sprite* bar = SpriteOf(parts.bar);
    if (bar == nullptr)
    {
        return;
    }
    const double width = EnergyWidth();
    sf::IntRect shown = bar->getTextureRect();
    const double left = shown.left;
    if (shrinkLeft)
    {
        const double right = std::trunc(left + width);
        shown.width = SaturatingInt(right - left);
        bar->setPosition(position + barOffset);
    }
    else
    {
        // The bar keeps its right end and gives way from the left, so the picture moves
        // right by what is missing.
        const double right = left + shown.width;
        const double newLeft = std::trunc(right - width);
        shown.left = SaturatingInt(newLeft);
        shown.width = SaturatingInt(right - newLeft);
        bar->setPosition(position + barOffset +
                         sf::Vector2f(static_cast<float>(fullWidth - width), 0.0f));
    }
    bar->setTextureRect(shown);
}

std::unique_ptr<HealthBar> LoadHealthBar(const std::string& path, ContentManager& content,
                                         sf::RenderTarget* window)
{
    return LoadHealthBar(IniFile(path), content, window);
}

std::unique_ptr<HealthBar> LoadHealthBar(IniFile file, ContentManager& content,
                                         sf::RenderTarget* window)
{
    IniSection& section = file.Section("HealthBar");
    const auto place = [&section](const std::string& keyX, const std::string& keyY)
    {
        return sf::Vector2f(static_cast<float>(ToInt(section.Value(keyX))),
                            static_cast<float>(ToInt(section.Value(keyY))));
    };
    const auto part = [&](const std::string& idKey)
    { return content.GetAnimation(section.Value(idKey), section.Value(idKey + "Sheet"), window); };

    HealthBar::Parts parts;
    parts.bar = part("HealthBarBar");
    parts.frame = part("HealthBarFrame");
    parts.effect = part("HealthBarEffect");
    parts.background = part("HealthBarBackground");
    auto healthBar = std::make_unique<HealthBar>(place("PositionX", "PositionY"), std::move(parts),
                                                 place("BarOffsetX", "BarOffsetY"),
                                                 place("EffectOffsetX", "EffectOffsetY"));
    healthBar->shrinkLeft = ToInt(section.Value("ShrinkLeft")) != 0;
    healthBar->longestBar = ToInt(section.Value("LongestBar"));
    return healthBar;
}
