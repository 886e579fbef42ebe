// Looks at the generated pictures where a player saw them go wrong: the arena's rim and
// the corners of the start menu's fence.
#include "Core/IniFile.h"
#include "content/ShippedContent.h"
#include "menu/StartMeny.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
enum class Stripe
{
    Yellow,
    Dark,
    Neither
};

Stripe StripeAt(const sf::Image& arena, sf::Vector2f point)
{
    const sf::Color c =
        arena.getPixel(static_cast<unsigned>(point.x), static_cast<unsigned>(point.y));
    if (c.r > 180 && c.g > 130 && c.b < 110)
    {
        return Stripe::Yellow;
    }
    if (c.r < 80 && c.g < 80 && c.b < 80)
    {
        return Stripe::Dark;
    }
    return Stripe::Neither;
}

// A point of the rim, `arc` pixels along it from the east: the stripes there.
struct RimSample
{
    float angle; // from the field middle, radians
    float arc;
    Stripe stripe;
};

// Walks round the rim a few pixels inside the death zone's edge, which the rim borders.
std::vector<RimSample> AroundTheRim(const sf::Image& arena, const sf::Image& deathZone,
                                    sf::Vector2f middle)
{
    constexpr float Inside = 6.0f;
    std::vector<RimSample> samples;
    sf::Vector2f last;
    float arc = 0.0f;
    for (float angle = 0.0f; angle < 6.2832f; angle += 0.0005f)
    {
        const sf::Vector2f direction(std::cos(angle), std::sin(angle));
        float reach = 0.0f;
        while (deathZone.getPixel(static_cast<unsigned>(middle.x + reach * direction.x),
                                  static_cast<unsigned>(middle.y + reach * direction.y)) !=
               sf::Color::Black)
        {
            reach += 0.5f;
        }
        const sf::Vector2f point = middle + (reach - Inside) * direction;
        if (!samples.empty())
        {
            arc += std::hypot(point.x - last.x, point.y - last.y);
        }
        last = point;
        samples.push_back({angle, arc, StripeAt(arena, point)});
    }
    return samples;
}

// How often the stripe changes between yellow and dark within `span` pixels of rim around
// sample `around`; the rim is a loop.
int StripeChanges(const std::vector<RimSample>& samples, std::size_t around, float span)
{
    const std::size_t count = samples.size();
    const float rimLength = samples.back().arc;
    const auto within = [&](std::size_t i)
    {
        const float apart = std::abs(samples[i].arc - samples[around].arc);
        return std::min(apart, rimLength - apart) <= span / 2;
    };
    std::size_t first = around;
    for (std::size_t walked = 0; walked < count && within((first + count - 1) % count); ++walked)
    {
        first = (first + count - 1) % count;
    }
    int changes = 0;
    Stripe seen = Stripe::Neither;
    for (std::size_t walked = 0, i = first; walked < count && within(i);
         ++walked, i = (i + 1) % count)
    {
        if (samples[i].stripe != Stripe::Neither)
        {
            changes += seen != Stripe::Neither && samples[i].stripe != seen;
            seen = samples[i].stripe;
        }
    }
    return changes;
}

TEST_F(ShippedContent, RimStripesCrossTheRimAllTheWayRound)
{
    WorkingDirectory inside(TF_GAME_DIR);
    IniSection level = IniFile("Config/Gameplay.ini").Section("Level1");
    const sf::Vector2f middle(ToFloat(level.Value("FieldMiddleX")),
                              ToFloat(level.Value("FieldMiddleY")));
    ASSERT_NE(content->GetImage("Arena"), nullptr);
    ASSERT_NE(content->GetImage("arena_01_collision"), nullptr);
    const std::vector<RimSample> samples =
        AroundTheRim(Pixels(*content->GetImage("Arena")),
                     Pixels(*content->GetImage("arena_01_collision")), middle);
    // Stripes that run along the rim would leave a stretch of it in one colour.
    for (std::size_t at = 0; at < samples.size(); at += samples.size() / 32)
    {
        EXPECT_GE(StripeChanges(samples, at, 120.0f), 3)
            << "at " << std::lround(samples[at].angle * 180.0f / 3.14159265f) << " degrees";
    }
}

// The bounds of the post's light cap within `reach` of `corner` on the foreground picture.
sf::IntRect LightNear(const sf::Image& foreground, sf::Vector2i corner, int reach)
{
    int left = corner.x + reach, top = corner.y + reach, right = corner.x - reach,
        bottom = corner.y - reach;
    for (int y = corner.y - reach; y <= corner.y + reach; ++y)
    {
        for (int x = corner.x - reach; x <= corner.x + reach; ++x)
        {
            const sf::Color c =
                foreground.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
            if (c.a > 200 && c.b > 200 && c.g > 180)
            {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

TEST_F(ShippedContent, OnePostStandsOnEachCornerOfTheMenuFence)
{
    const ContentImage* foreground = content->GetImage("MenuForeground");
    ASSERT_NE(foreground, nullptr);
    // The fence line runs 4 units outside the yard the robots are kept in.
    const int left = static_cast<int>(StartMeny::FenceLeft) - 4;
    const int right = static_cast<int>(StartMeny::FenceRight) + 4;
    const int top = static_cast<int>(StartMeny::FenceTop) - 4;
    const int bottom = static_cast<int>(StartMeny::FenceBottom) + 4;
    for (const sf::Vector2i corner : {sf::Vector2i(left, top), sf::Vector2i(right, top),
                                      sf::Vector2i(left, bottom), sf::Vector2i(right, bottom)})
    {
        SCOPED_TRACE("corner " + std::to_string(corner.x) + ", " + std::to_string(corner.y));
        const sf::IntRect light = LightNear(Pixels(*foreground), corner, 30);
        EXPECT_TRUE(light.contains(corner)) << "no post on the corner";
        // One post's cap is a disc 15 pixels across.
        EXPECT_LE(light.width, 16);
        EXPECT_LE(light.height, 16);
    }
}
} // namespace
