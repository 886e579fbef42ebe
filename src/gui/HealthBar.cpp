#include "gui/HealthBar.h"

#include "Core/ContentManager.h"
#include "Core/IniFile.h"
#include "Core/SaturatingInt.h"
#include "Core/SpriteAnimation.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// No screen is near a million pixels wide: a longer bar looks no different, and the cap
// keeps every edge of an overfull bar within the range of pixel coordinates.
constexpr double LongestBar = 1.0e6;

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
