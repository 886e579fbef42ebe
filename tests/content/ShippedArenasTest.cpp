// Every arena the game folder ships can be played: its pictures, walls, decals and pickup
// places are there, the robots start and the pickups appear on its platform, and no two
// arenas are the same platform.
#include "Core/IniFile.h"
#include "content/ShippedContent.h"
#include "match/ArenaChoice.h"
#include "match/LevelLoader.h"
#include "support/TempFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
// Whether the disc of `radius` around (x, y) lies on the platform: white in the mask at its
// middle and round its edge.
bool OnThePlatform(const sf::Image& mask, float x, float y, float radius)
{
    for (int step = 0; step <= 16; ++step)
    {
        const float angle = 6.2831853f * static_cast<float>(step) / 16.0f;
        const float r = step == 16 ? 0.0f : radius;
        const float px = x + std::cos(angle) * r;
        const float py = y + std::sin(angle) * r;
        if (px < 0.0f || py < 0.0f || px >= 1920.0f || py >= 1080.0f ||
            mask.getPixel(static_cast<unsigned>(px), static_cast<unsigned>(py)) != sf::Color::White)
        {
            return false;
        }
    }
    return true;
}

std::vector<ArenaChoice::Arena> ShippedArenas()
{
    WorkingDirectory inside(TF_GAME_DIR);
    return ArenaChoice(IniFile("Config/Gameplay.ini")).Arenas();
}
} // namespace

TEST_F(ShippedContent, EveryArenaLoadsAndIsPlayable)
{
    WorkingDirectory inside(TF_GAME_DIR);
    const std::vector<ArenaChoice::Arena> arenas = ShippedArenas();
    ASSERT_GE(arenas.size(), 4u);
    EXPECT_EQ(arenas.front().section, "Level1");
    std::vector<sf::Image> masks;
    for (const ArenaChoice::Arena& arena : arenas)
    {
        SCOPED_TRACE(arena.section);
        std::ostringstream said;
        const LevelLoader::LevelSettings level =
            LevelLoader::LoadPlayable(arena.section, *content, said);
        EXPECT_EQ(level.arena, arena.section);
        EXPECT_EQ(said.str(), "");
        EXPECT_GT(level.startTime, 0.0f);
        ASSERT_NE(content->GetImage(level.picture), nullptr);
        ASSERT_NE(content->GetImage(arena.preview), nullptr);
        const ContentImage* zone = content->GetImage(level.deathZone);
        ASSERT_NE(zone, nullptr);
        ASSERT_EQ(zone->Size(), sf::Vector2u(1920, 1080));
        const sf::Image mask = Pixels(*zone);
        EXPECT_TRUE(BlackAndWhite(mask));

        // The robots are placed 150 from the spawn point; a robot reaches 40 round its middle.
        const float spawnX = static_cast<float>(level.playerSpawnX);
        const float spawnY = static_cast<float>(level.playerSpawnY);
        for (int seat = 0; seat < 8; ++seat)
        {
            const float angle = 6.2831853f * static_cast<float>(seat) / 8.0f;
            EXPECT_TRUE(OnThePlatform(mask, spawnX + std::sin(angle) * 150.0f,
                                      spawnY + std::cos(angle) * 150.0f, 40.0f))
                << "seat " << seat;
        }

        IniFile walls(level.walls);
        ASSERT_FALSE(walls.empty());
        std::vector<sf::Vector2f> wallPlaces;
        for (auto& [name, wall] : walls)
        {
            const auto picture =
                content->GetAnimation(wall.Value("ImageID"), wall.Value("SpriteSheetID"), nullptr);
            EXPECT_NE(picture->GetSprite(), nullptr) << name;
            wallPlaces.emplace_back(ToFloat(wall.Value("positionX")),
                                    ToFloat(wall.Value("positionY")));
            EXPECT_TRUE(OnThePlatform(mask, wallPlaces.back().x, wallPlaces.back().y, 0.0f))
                << name;
        }
        IniFile decals(level.decals);
        EXPECT_FALSE(decals.empty());
        for (auto& [name, decal] : decals)
        {
            EXPECT_NE(
                content->GetAnimation(decal.Value("Animation"), decal.Value("SpriteSheet"), nullptr)
                    ->GetSprite(),
                nullptr)
                << name;
        }

        // Every pickup place lies well on the platform and clear of the walls.
        IniFile places(level.powerUps);
        const int count = ToInt(places.Section("Settings").Value("TotalSpawnPoints"));
        EXPECT_GE(count, 3);
        for (int n = 1; n <= count; ++n)
        {
            IniSection& place = places.Section("SpawnPoint" + std::to_string(n));
            const sf::Vector2f at(ToFloat(place.Value("PositionX")),
                                  ToFloat(place.Value("PositionY")));
            EXPECT_TRUE(OnThePlatform(mask, at.x, at.y, 50.0f)) << "pickup place " << n;
            for (const sf::Vector2f& wall : wallPlaces)
            {
                EXPECT_GT(std::hypot(at.x - wall.x, at.y - wall.y), 90.0f) << "pickup place " << n;
            }
        }
        masks.push_back(mask);
    }
    // Each platform differs from every other by a good share of the field.
    for (std::size_t a = 0; a < masks.size(); ++a)
    {
        for (std::size_t b = a + 1; b < masks.size(); ++b)
        {
            int differing = 0;
            for (unsigned y = 0; y < 1080; y += 4)
            {
                for (unsigned x = 0; x < 1920; x += 4)
                {
                    differing += masks[a].getPixel(x, y) != masks[b].getPixel(x, y) ? 1 : 0;
                }
            }
            EXPECT_GT(differing, 480 * 270 / 20) << arenas[a].section << " " << arenas[b].section;
        }
    }
}
