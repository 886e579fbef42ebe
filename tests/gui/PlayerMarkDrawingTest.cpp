// The marks as drawn: the number and the badge's edge in the ink, the shapes of players
// whose colours look alike apart, and a bot's antenna beside its badge.
#include "gui/PlayerMark.h"
#include "support/ContentFixtures.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

namespace
{
constexpr unsigned Side = 64;
constexpr float Size = 32.0f;

// Which pixels of a mark drawn on its own colour are ink.
std::vector<bool> InkOf(int player, bool bot, const sf::Font* font)
{
    sf::RenderTexture canvas;
    EXPECT_TRUE(canvas.create(Side, Side));
    const sf::Color body = PlayerMark::LookOf(player).body;
    canvas.clear(body);
    PlayerMark mark(player, bot, font);
    mark.Draw(canvas, sf::Vector2f(Side / 2.0f, Side / 2.0f), Size);
    canvas.display();
    const sf::Image picture = canvas.getTexture().copyToImage();
    const sf::Color ink = PlayerMark::InkOn(body);
    std::vector<bool> inked;
    for (unsigned y = 0; y < Side; ++y)
    {
        for (unsigned x = 0; x < Side; ++x)
        {
            const sf::Color c = picture.getPixel(x, y);
            // Nearer the ink than the body: an edge pixel half covered counts as either.
            const auto apart = [&c](sf::Color other)
            { return std::abs(c.r - other.r) + std::abs(c.g - other.g) + std::abs(c.b - other.b); };
            inked.push_back(apart(ink) < apart(body));
        }
    }
    return inked;
}

int Count(const std::vector<bool>& pixels)
{
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), true));
}

int Differing(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int differing = 0;
    for (std::size_t n = 0; n < a.size(); ++n)
    {
        differing += a[n] != b[n] ? 1 : 0;
    }
    return differing;
}
} // namespace

TEST(PlayerMarkDrawing, MarksShowInkShapesThatPartLookalikesAndABotsAntenna)
{
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile(SystemFont()));
    for (int player = 0; player < PlayerMark::PlayerCount; ++player)
    {
        SCOPED_TRACE(PlayerMark::LookOf(player).name);
        const std::vector<bool> badge = InkOf(player, false, nullptr);
        const std::vector<bool> numbered = InkOf(player, false, &font);
        const std::vector<bool> bot = InkOf(player, true, &font);
        EXPECT_GT(Count(badge), 40) << "the badge's edge";
        EXPECT_GT(Differing(badge, numbered), 20) << "the number";
        EXPECT_GT(Differing(numbered, bot), 10) << "the antenna";
    }
    // The pairs that look alike without red-green vision: the same number, so only the
    // shape can differ.
    const std::pair<int, int> lookalikes[] = {{0, 2}, {5, 7}, {1, 3}, {0, 4}, {2, 4}};
    for (const auto& [a, b] : lookalikes)
    {
        SCOPED_TRACE(std::string(PlayerMark::LookOf(a).name) + " and " +
                     PlayerMark::LookOf(b).name);
        EXPECT_GT(Differing(InkOf(a, false, nullptr), InkOf(b, false, nullptr)), 60);
    }
}
