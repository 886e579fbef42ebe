// Checks that the shipped players, power-ups, effects and commentator name content that
// exists, with the animations the robots' rules need: looping where the game waits on
// nothing, playing once where it waits for the end.
#include "Core/IniFile.h"
#include "content/ShippedContent.h"
#include "gui/HealthBar.h"
#include "players/Player.h"
#include "powerups/EnergyPower.h"
#include "powerups/SpeedPower.h"
#include "powerups/TurretPower.h"
#include "support/TempFolder.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <cmath>
#include <map>
#include <set>

namespace
{
// Follows the names in the ini files of the game folder to the loaded pictures, animations and
// sounds, and checks that each one fits its use. Tests that open files by relative path set up a
// WorkingDirectory for the game folder before the first IniFile. Namespaces collects the
// animations of one file by Id, and the tests look them up by the name the ini gives, with a
// Compass suffix added for the robots. The other helpers work on pixels: EndsEmpty plays an
// animation to its end, Columns cuts a bar's picture into strips, and OnPlatform probes the arena
// mask around a point.
const char* const Compass[] = {"E", "ESE", "SE", "SSE", "S", "SSW", "SW", "WSW",
                               "W", "WNW", "NW", "NNW", "N", "NNE", "NE", "ENE"};

// The animations a robot or a power-up receives from its namespaces file, by Id, the
// first of a name winning as in the game.
std::map<std::string, std::unique_ptr<SpriteAnimation>> Namespaces(ContentManager& content,
                                                                   const std::string& file)
{
    std::map<std::string, std::unique_ptr<SpriteAnimation>> animations;
    // The temporary IniFile is itself the range, so it lives until the loop ends. Section names
    // and keys play no part here; only the values, which are animation aliases, are used.
    for (const auto& [section, entries] : IniFile(file))
    {
        for (const auto& [key, alias] : entries)
        {
            for (auto& animation : content.GetAnimations(alias))
            {
                // emplace keeps the entry already stored under an Id, which is how the first one
                // wins. std::move is only a cast, so GetId still reads a live animation whichever
                // argument is evaluated first.
                animations.emplace(animation->GetId(), std::move(animation));
            }
        }
    }
    return animations;
}

// True when the last frame the animation comes to rest on is fully transparent, so nothing pops
// off the screen when the game drops it.
bool EndsEmpty(const SpriteAnimation& animation)
{
    const sf::Image last = [&animation]
    {
        // Updating a copy leaves the caller's animation on the frame it was showing.
        SpriteAnimation copy(animation);
        // The step limit ends the loop for an animation that never finishes, such as a looping
        // one: with 8 frames there are at most 9 updates.
        for (int step = 0; step <= copy.GetFrameCount() && !copy.IsFinished(); ++step)
        {
            // One more than the delay, so that each update goes past the waiting time of the
            // current frame.
            copy.Update(copy.GetDelay() + 1.0f);
        }
        return FramePixels(copy);
    }();
    for (unsigned y = 0; y < last.getSize().y; ++y)
    {
        for (unsigned x = 0; x < last.getSize().x; ++x)
        {
            if (last.getPixel(x, y).a != 0)
            {
                return false;
            }
        }
    }
    // An image without pixels passes the loops above untested, so it is turned down here instead
    // of counting as empty.
    return last.getSize().x > 0;
}

// One row of the table below: `key` is the entry in a player's section that holds the start of the
// animation's name, and `role` only labels failure messages.
struct Kind
{
    std::string role;
    std::string key;
    bool loops;
    // False means the last frame is not checked, not that it has to show something.
    bool endsEmpty;
};

// What the robot's rules do with each animation: the game waits for the end of the
// transformation, the shot and the explosions, so those must play once.
const Kind RobotAnimations[] = {
    {"rolling", "WalkingAnimation", true, false}, {"standing", "IdleBallAnimation", true, false},
    {"turret", "TowerAnimation", true, false},    {"shot", "FireAnimation", false, false},
    {"ball burst", "ExplosionBall", false, true}, {"turret burst", "ExplosionTower", false, true},
};

// Looks up six kinds of animation in sixteen directions for each of the eight players, then the
// transformation, the circle, the numbers and the mask that the robots share.
TEST_F(ShippedContent, EveryPlayerHasEveryRobotAnimation)
{
    WorkingDirectory inside(TF_GAME_DIR);
    IniFile players("Config/Players/Players.ini");
    std::set<std::string> victoryNames;
    for (int n = 0; n < 8; ++n)
    {
        IniSection& player = players.Section("Player" + std::to_string(n));
        SCOPED_TRACE("Player" + std::to_string(n));
        auto animations = Namespaces(*content, player.Value("AnimationNamespacesFile"));
        for (const Kind& kind : RobotAnimations)
        {
            for (const char* direction : Compass)
            {
                // The ini holds the name without its direction: a value of "roll_" would be looked
                // up as "roll_E", "roll_ESE" and so on through Compass.
                const auto found = animations.find(player.Value(kind.key) + direction);
                // Has to be an ASSERT, because the lines below dereference the iterator. It ends
                // the whole test, so later players go unchecked after a failure.
                ASSERT_NE(found, animations.end()) << kind.role << " " << direction;
                EXPECT_NE(found->second->GetSprite(), nullptr) << kind.role;
                EXPECT_EQ(found->second->IsLooping(), kind.loops) << kind.role;
                if (kind.endsEmpty)
                {
                    EXPECT_TRUE(EndsEmpty(*found->second)) << kind.role << " " << direction;
                }
            }
        }
        // The transformation's name is used as it stands, with no direction added: one animation
        // serves all sixteen.
        const auto transformation = animations.find(player.Value("TransformationAnimation"));
        ASSERT_NE(transformation, animations.end());
        EXPECT_FALSE(transformation->second->IsLooping());
        EXPECT_GT(transformation->second->GetFrameCount(), 2);

        const auto circle = content->GetAnimation(player.Value("CircleAnimation"),
                                                  player.Value("CircleAnimationSheet"), nullptr);
        EXPECT_NE(circle->GetSprite(), nullptr);
        EXPECT_GT(ToInt(player.Value("Energy")), 0);
        EXPECT_GT(ToFloat(player.Value("MaxSpeed")), 0.0f);
        EXPECT_GT(ToFloat(player.Value("AccelerationModifier")), 0.0f);
        victoryNames.insert(player.Value("VictoryName"));
    }
    // A set drops duplicates, so a size of eight proves that no two players share a victory name.
    EXPECT_EQ(victoryNames.size(), 8u);
    // The victory text takes its colour from these four names.
    for (const char* name : {"Green", "Blue", "Yellow", "Purple"})
    {
        EXPECT_EQ(victoryNames.count(name), 1u) << name;
    }
    const ContentImage* mask = content->GetImage("CollisionMap");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->Size(), sf::Vector2u(50, 50));
    EXPECT_TRUE(BlackAndWhite(Pixels(*mask)));
    // The middle of the 50 by 50 mask has to be black, as the pivot pixel is in the bullet's and
    // the power-ups' masks.
    EXPECT_EQ(Pixels(*mask).getPixel(25, 25), sf::Color::Black);
}

// Checks that each player's bar has its four parts, and that the frames lie inside a 1920 by 1080
// screen without covering one another.
TEST_F(ShippedContent, HealthBarsAreCompleteAndApart)
{
    WorkingDirectory inside(TF_GAME_DIR);
    IniFile players("Config/Players/Players.ini");
    // Holds the frames of the players already visited, so each pair is compared once, when the
    // later of the two comes up.
    std::vector<sf::FloatRect> places;
    for (int n = 0; n < 8; ++n)
    {
        const std::string file =
            players.Section("Player" + std::to_string(n)).Value("HealthBarDefinitionFile");
        SCOPED_TRACE(file);
        // Copied by value: the IniFile is a temporary, and a reference to its section would dangle
        // after this line.
        IniSection bar = IniFile(file).Section("HealthBar");
        for (const char* part : {"Bar", "Frame", "Effect", "Background"})
        {
            // Each part has two entries, for example "HealthBarFrame" for the animation and
            // "HealthBarFrameSheet" for its sheet.
            const std::string key = std::string("HealthBar") + part;
            const auto animation =
                content->GetAnimation(bar.Value(key), bar.Value(key + "Sheet"), nullptr);
            ASSERT_NE(animation->GetSprite(), nullptr) << part;
        }
        const auto frame = content->GetAnimation(bar.Value("HealthBarFrame"),
                                                 bar.Value("HealthBarFrameSheet"), nullptr);
        const sf::FloatRect place = frame->GetSprite()->getGlobalBounds();
        // The ini position is where the pivot goes, so the pivot is taken off to get the top left
        // corner: a position of 100 with a pivot of 20 starts at 80. Only the size comes from the
        // sprite.
        const sf::FloatRect onScreen(
            static_cast<float>(ToInt(bar.Value("PositionX"))) - frame->GetPivot().x,
            static_cast<float>(ToInt(bar.Value("PositionY"))) - frame->GetPivot().y, place.width,
            place.height);
        EXPECT_GE(onScreen.left, 0.0f);
        EXPECT_GE(onScreen.top, 0.0f);
        EXPECT_LE(onScreen.left + onScreen.width, 1920.0f);
        EXPECT_LE(onScreen.top + onScreen.height, 1080.0f);
        for (const sf::FloatRect& other : places)
        {
            // Rectangles that merely share an edge do not intersect, so frames may touch.
            EXPECT_FALSE(other.intersects(onScreen));
        }
        places.push_back(onScreen);
    }
}

// The columns of pixels a bar's picture shows across `shown` of its sheet, one string of
// colours per column.
std::vector<std::vector<sf::Uint32>> Columns(const sf::Image& sheet, const sf::IntRect& shown)
{
    std::vector<std::vector<sf::Uint32>> columns;
    // getPixel does not check its coordinates, so `shown` has to lie inside the sheet.
    for (int x = shown.left; x < shown.left + shown.width; ++x)
    {
        std::vector<sf::Uint32> column;
        for (int y = shown.top; y < shown.top + shown.height; ++y)
        {
            // Colours go in from top to bottom with alpha included, so two columns are equal only
            // when every pixel matches in the same order.
            column.push_back(
                sheet.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y)).toInteger());
        }
        columns.push_back(column);
    }
    return columns;
}

// A loaded bar with the file it came from, for messages, and the place of its frame. It owns the
// bar, so it can be moved but not copied.
struct ShippedBar
{
    std::string file;
    std::unique_ptr<HealthBar> bar;
    sf::FloatRect frame; // on the screen
};

// Draws every bar first full and then overfull, and compares the two. The overfull bar must be
// wider, repeat only columns of its full picture, stay on the screen, and keep off the other
// players' frames and overfull bars.
TEST_F(ShippedContent, AnOverfullBarShowsOnlyItselfAndStopsShortOfTheOthers)
{
    WorkingDirectory inside(TF_GAME_DIR);
    IniFile players("Config/Players/Players.ini");
    // All eight bars share this one reading, so a change to `robot` reaches a bar at its next
    // Update.
    const auto reading = std::make_shared<EnergyReading>();
    EnergyReading& robot = *reading;
    robot.maxEnergy = 10;
    std::vector<ShippedBar> bars;
    for (int n = 0; n < 8; ++n)
    {
        ShippedBar shipped;
        shipped.file =
            players.Section("Player" + std::to_string(n)).Value("HealthBarDefinitionFile");
        shipped.bar = LoadHealthBar(shipped.file, *content, nullptr);
        shipped.bar->ShowReading(reading);
        ASSERT_NE(shipped.bar->GetBar()->GetSprite(), nullptr) << shipped.file;
        ASSERT_NE(shipped.bar->GetFrame()->GetSprite(), nullptr) << shipped.file;
        shipped.frame = sf::FloatRect(
            shipped.bar->position,
            sf::Vector2f(static_cast<float>(shipped.bar->GetFrame()->GetFrameRects()[0].width),
                         static_cast<float>(shipped.bar->GetFrame()->GetFrameRects()[0].height)));
        bars.push_back(std::move(shipped));
    }
    // 15 of 10 after an energy pickup; 10000 after a few seconds of charging.
    for (const float energy : {15.0f, 10000.0f})
    {
        std::vector<sf::FloatRect> overfull; // where each bar was drawn
        for (const ShippedBar& shipped : bars)
        {
            SCOPED_TRACE(shipped.file + " at energy " + std::to_string(energy));
            HealthBar& bar = *shipped.bar;
            // Energy equal to maxEnergy comes first, to record what the full bar looks like before
            // it is overfilled.
            robot.energy = 10.0f;
            bar.Update(16.0f);
            const sf::Image sheet = Pixels(*bar.GetBar()->GetSheet());
            // A copy, because the second Update below changes the sprite's rectangle and both
            // widths are needed for the comparison.
            const sf::IntRect full = bar.GetBar()->GetSprite()->getTextureRect();
            const auto own = Columns(sheet, full);
            const std::set<std::vector<sf::Uint32>> ownColumns(own.begin(), own.end());

            robot.energy = energy;
            bar.Update(16.0f);
            const sf::Sprite& sprite = *bar.GetBar()->GetSprite();
            const sf::IntRect shown = sprite.getTextureRect();
            EXPECT_GT(shown.width, full.width) << "it runs past its frame";
            // These bounds come before Columns reads pixels at the same coordinates, and they stop
            // the test if the rectangle leaves the sheet sideways.
            ASSERT_GE(shown.left, 0);
            ASSERT_LE(shown.left + shown.width, static_cast<int>(sheet.getSize().x));
            for (const auto& column : Columns(sheet, shown))
            {
                // Columns may repeat in any number and order, since a longer bar needs more of
                // them. One taken from a neighbouring picture on the sheet is not in the set and
                // fails.
                ASSERT_EQ(ownColumns.count(column), 1u) << "a column not of its own picture";
            }

            const sf::FloatRect drawn(
                sprite.getPosition(),
                sf::Vector2f(static_cast<float>(shown.width), static_cast<float>(shown.height)));
            EXPECT_GE(drawn.left, 0.0f);
            EXPECT_LE(drawn.left + drawn.width, 1920.0f);
            for (const ShippedBar& other : bars)
            {
                // A bar is meant to run past its own frame, so that one is skipped. Comparing
                // addresses works because both loops walk the same vector.
                if (&other != &shipped)
                {
                    EXPECT_FALSE(other.frame.intersects(drawn)) << "over " << other.file;
                }
            }
            // Filled in the order of `bars`, so the indices below name the right files.
            overfull.push_back(drawn);
        }
        // Two overfull bars of a row that run toward each other keep a clear gap, so that
        // they never read as one line, even at 800 x 450 (a 16-pixel gap is 6 pixels there).
        for (std::size_t a = 0; a < overfull.size(); ++a)
        {
            for (std::size_t b = a + 1; b < overfull.size(); ++b)
            {
                sf::FloatRect widened = overfull[a];
                // Widens the bar by 16 pixels at each end: one from 100 to 500 becomes 84 to 516,
                // so a neighbour starting at 516 passes and one at 515 fails. Bars at other
                // heights still do not intersect.
                widened.left -= 16.0f;
                widened.width += 32.0f;
                EXPECT_FALSE(widened.intersects(overfull[b]))
                    << bars[a].file << " and " << bars[b].file << " at energy " << energy;
            }
        }
    }
}

// The bullet's picture and its mask are two animations of the same sheet; the mask must be black
// at its pivot.
TEST_F(ShippedContent, BulletsAndEffects)
{
    const auto bullet = content->GetAnimation("bullet", "bullet", nullptr);
    ASSERT_NE(bullet->GetSprite(), nullptr);
    EXPECT_TRUE(bullet->IsLooping());
    const auto bulletMask = content->GetAnimation("C_bullet", "bullet", nullptr);
    ASSERT_NE(bulletMask->GetSprite(), nullptr);
    const sf::Image mask = FramePixels(*bulletMask);
    EXPECT_TRUE(BlackAndWhite(mask));
    EXPECT_EQ(mask.getPixel(static_cast<unsigned>(bulletMask->GetPivot().x),
                            static_cast<unsigned>(bulletMask->GetPivot().y)),
              sf::Color::Black);
    // The GUI drops an effect once it has played: effects play once and end empty.
    for (const char* effect : {"particle_gettingHit", "particle_pvp"})
    {
        const auto animation = content->GetAnimation(effect, effect, nullptr);
        ASSERT_NE(animation->GetSprite(), nullptr) << effect;
        EXPECT_FALSE(animation->IsLooping()) << effect;
        EXPECT_TRUE(EndsEmpty(*animation)) << effect;
    }
}

TEST_F(ShippedContent, EveryPowerUpHasAPickUpFlashAndSound)
{
    // Turns each concrete pointer into one to the base class, so that the three kinds fit in one
    // array.
    const auto kind = [](auto made) -> std::unique_ptr<BasePowerUp> { return made; };
    // Nulls and zeros are enough here, since the test asks these objects only for PickUpName.
    const std::unique_ptr<BasePowerUp> kinds[] = {
        kind(std::make_unique<EnergyPower>(sf::Vector2f(), 0.0f, 0u, 0.0f, nullptr, nullptr,
                                           sf::Vector2f(), 0.0f, 0.0f)),
        kind(std::make_unique<SpeedPower>(sf::Vector2f(), 0.0f, 0u, 0.0f, nullptr, nullptr,
                                          sf::Vector2f(), 0.0f, 0.0f)),
        kind(std::make_unique<TurretPower>(sf::Vector2f(), 0.0f, 0u, 0.0f, nullptr, nullptr,
                                           sf::Vector2f(), 0.0f, 0.0f))};
    for (const auto& powerUp : kinds)
    {
        // One name finds the flash, its sheet and the sound, so the three must be stored under the
        // same alias.
        const std::string name = powerUp->PickUpName();
        SCOPED_TRACE(name);
        // Played once by the GUI, which drops it when it ends: it must end empty.
        const auto flash = content->GetAnimation(name, name, nullptr);
        ASSERT_NE(flash->GetSprite(), nullptr);
        EXPECT_FALSE(flash->IsLooping());
        EXPECT_TRUE(EndsEmpty(*flash));
        const sf::SoundBuffer* sound = content->GetSoundBuffer(name);
        ASSERT_NE(sound, nullptr);
        EXPECT_GT(sound->getDuration().asMilliseconds(), 100);
        EXPECT_LT(sound->getDuration().asMilliseconds(), 1000);
    }
}

// True when a ring of 32 points, `clearance` pixels from `point`, is all white on the mask. Only
// the ring is probed, not the area within it; at a clearance of 60 its points lie about 12 pixels
// apart.
bool OnPlatform(const sf::Image& deathZone, sf::Vector2f point, float clearance)
{
    for (float angle = 0.0f; angle < 6.3f; angle += 0.2f)
    {
        const auto x = static_cast<unsigned>(point.x + clearance * std::cos(angle));
        const auto y = static_cast<unsigned>(point.y + clearance * std::sin(angle));
        // The bounds are tested first, so getPixel is not reached for a point outside 1920 by
        // 1080; such a point counts as off the platform.
        if (x >= 1920 || y >= 1080 || deathZone.getPixel(x, y) != sf::Color::White)
        {
            return false;
        }
    }
    return true;
}

// Checks the three power-up definitions first, then that each spawn point has platform around it
// and keeps away from the robots' start and the walls.
TEST_F(ShippedContent, PowerUpsAndTheirSpawnPoints)
{
    WorkingDirectory inside(TF_GAME_DIR);
    // Each kind names both the ini file and the section inside it; the second entry is the one
    // animation looked up for it.
    const std::pair<const char*, const char*> kinds[] = {{"EnergyPower", "powerup_strength_SSW"},
                                                         {"SpeedPower", "powerup_speed_SSW"},
                                                         {"TurretPower", "powerup_damage_SSW"}};
    for (const auto& [kind, animation] : kinds)
    {
        IniSection definition =
            IniFile(std::string("Config/PowerUp/") + kind + ".ini").Section(kind);
        const ContentImage* mask = content->GetImage(definition.Value("CollisionMapIMG"));
        ASSERT_NE(mask, nullptr) << kind;
        EXPECT_TRUE(BlackAndWhite(Pixels(*mask))) << kind;
        EXPECT_EQ(
            Pixels(*mask).getPixel(static_cast<unsigned>(ToFloat(definition.Value("PivotX"))),
                                   static_cast<unsigned>(ToFloat(definition.Value("PivotY")))),
            sf::Color::Black)
            << kind;
        EXPECT_GT(ToFloat(definition.Value("PowerUpVisibleTimer")), 1000.0f) << kind;
        const auto animations = Namespaces(*content, definition.Value("AnimationNamespacesFile"));
        const auto found = animations.find(animation);
        ASSERT_NE(found, animations.end()) << kind;
        EXPECT_NE(found->second->GetSprite(), nullptr) << kind;
    }

    IniFile settings("Config/PowerUp/PowerUpSetting.ini");
    const int points = ToInt(settings.Section("Settings").Value("TotalSpawnPoints"));
    // With no points the loop below would check nothing and still pass.
    EXPECT_GE(points, 1);
    EXPECT_GT(ToFloat(settings.Section("Settings").Value("StartTimer")), 0.0f);
    const sf::Image deathZone = Pixels(*content->GetImage("arena_01_collision"));
    IniFile walls("Config/Level1Walls.txt");
    // Spawn points are numbered from 1, unlike the players, which start at 0.
    for (int n = 1; n <= points; ++n)
    {
        IniSection& point = settings.Section("SpawnPoint" + std::to_string(n));
        const sf::Vector2f at(ToFloat(point.Value("PositionX")), ToFloat(point.Value("PositionY")));
        EXPECT_TRUE(OnPlatform(deathZone, at, 60.0f)) << "SpawnPoint" << n;
        // Clear of the robots' start circle (radius 150 around the middle).
        EXPECT_GT(std::hypot(at.x - 960.0f, at.y - 540.0f), 150.0f + 60.0f) << "SpawnPoint" << n;
        for (auto& [name, wall] : walls)
        {
            const auto wallMask = content->GetAnimation(wall.Value("CollisionImageID"),
                                                        wall.Value("SpriteSheetID"), nullptr);
            const sf::Vector2f size(static_cast<float>(wallMask->GetFrameRects().front().width),
                                    static_cast<float>(wallMask->GetFrameRects().front().height));
            // The wall's position is its centre, and 40 pixels are added on every side: a wall 100
            // wide at x = 500 blocks from 410 to 590.
            const sf::FloatRect blocked(ToFloat(wall.Value("positionX")) - size.x / 2 - 40,
                                        ToFloat(wall.Value("positionY")) - size.y / 2 - 40,
                                        size.x + 80, size.y + 80);
            EXPECT_FALSE(blocked.contains(at)) << "SpawnPoint" << n << " on " << name;
        }
    }
}

// Each entry maps a sound alias to a player number, and a negative number marks a line that fits
// any player.
TEST_F(ShippedContent, CommentatorHasALineForEveryMoment)
{
    WorkingDirectory inside(TF_GAME_DIR);
    IniFile commentator("Config/CommentatorSounds.ini");
    std::set<int> hitPlayers;
    for (const char* moment : {"GameStarted", "PlayerTakesDamage", "Inactivity", "SeriesWon"})
    {
        int anyPlayer = 0;
        for (const auto& [alias, player] : commentator.Section(moment))
        {
            const sf::SoundBuffer* clip = content->GetSoundBuffer(alias);
            ASSERT_NE(clip, nullptr) << alias;
            EXPECT_GT(clip->getDuration().asSeconds(), 0.3f) << alias;
            EXPECT_LT(clip->getDuration().asSeconds(), 4.0f) << alias;
            // Adds one for a negative number and nothing otherwise, so lines tied to one player do
            // not count towards the two required below.
            anyPlayer += ToInt(player) < 0;
            if (std::string(moment) == "PlayerTakesDamage" && ToInt(player) >= 0)
            {
                hitPlayers.insert(ToInt(player));
            }
        }
        EXPECT_GE(anyPlayer, 2) << moment;
    }
    // Comparing whole sets fails both when a player has no line of their own for being hit and
    // when a line names a player above 7. Several lines for one player count once.
    EXPECT_EQ(hitPlayers, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}
} // namespace
