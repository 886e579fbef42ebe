// The level files build a state's arena; content needs a window, so this runs under a
// virtual X display.
#include "match/LevelLoader.h"

#include "Core/ContentManager.h"
#include "input/InputManager.h"
#include "state/StateManager.h"
#include "support/ContentFixtures.h"
#include "support/FakeMouseKit.h"
#include "support/TempFolder.h"
#include "world/DeathZone.h"
#include "world/DecalManager.h"
#include "world/EntityManager.h"
#include "world/Wall.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
// The smallest state that can be made: both overrides are empty because the tests never run it,
// and what they use are the scene, the entity manager and the decal manager that it offers after
// Initialize.
class ArenaState : public BaseState
{
public:
    void Update(float) override {}
    void Draw(float) override {}
};

// A small solid square that touches whatever black it lies on.
class Pebble : public Entity, public CollisionMap
{
public:
    // The map's (2, 2) is half of the 4 x 4 mask, so the square lies centred on its position: a
    // pebble at (100, 50) covers x 98 to 102 and y 48 to 52.
    explicit Pebble(sf::Vector2f at)
        : Entity(at, EntityFlags::Collides | EntityFlags::Active, nullptr),
          CollisionMap(&Mask(), sf::Vector2f(2, 2))
    {
        // The pebble is entity and collision map in one object, so it hands itself over as its own
        // map before it takes its position through the setter.
        SetCollisionMap(this);
        SetPosition(at);
    }
    void Draw(float) override {}
    // Built once at the first call and then shared: the map base is given a pointer to the mask,
    // so the mask must outlive every pebble, which a function-local static does.
    static const CollisionMask& Mask()
    {
        static const CollisionMask mask = []
        {
            sf::Image image;
            image.create(4, 4, sf::Color::Black);
            return CollisionMask(image);
        }();
        return mask;
    }
};

class LevelFiles : public ::testing::Test
{
protected:
    // The working directory is the temporary folder from here on, so the relative paths in the
    // tests and in the loaders ("walls.png", "Config/...") lead into it and not into the real
    // game's files.
    LevelFiles() : inside(folder.path), window(sf::VideoMode(64, 64), "Tinkerfell", sf::Style::None)
    {
        // One sheet: a 20 x 10 black block as the wall's mask, a grey picture beside it.
        sf::Image sheet;
        sheet.create(40, 10, sf::Color(128, 128, 128));
        // Only columns 0 to 19 turn black; 20 to 39 stay grey. These are the two frames named
        // below, block_mask at x 0 and block at x 20.
        for (unsigned x = 0; x < 20; ++x)
        {
            for (unsigned y = 0; y < 10; ++y)
            {
                sheet.setPixel(x, y, sf::Color::Black);
            }
        }
        sheet.saveToFile((folder.path / "walls.png").string());
        // Both frames are 20 x 10 with the pivot in their middle (10, 5), which is what the
        // expected boxes in the tests are worked out from.
        folder.Write(
            "Content/Animations/walls.xml",
            "<S><Animations>"
            "<Animation Id=\"block_mask\" PosInSpriteSheetX=\"0\" PosInSpriteSheetY=\"0\" "
            "Columns=\"1\" Frames=\"1\" FrameWidth=\"20\" FrameHeight=\"10\" xPivot=\"10\" "
            "yPivot=\"5\" Delay=\"100\" Loop=\"1\"/>"
            "<Animation Id=\"block\" PosInSpriteSheetX=\"20\" PosInSpriteSheetY=\"0\" "
            "Columns=\"1\" Frames=\"1\" FrameWidth=\"20\" FrameHeight=\"10\" xPivot=\"10\" "
            "yPivot=\"5\" Delay=\"100\" Loop=\"1\"/>"
            "</Animations></S>");
        // Loading prints to the standard output; the text is caught and dropped so that it does
        // not clutter the test's report.
        testing::internal::CaptureStdout();
        content.LoadImage("walls", "walls.png");
        testing::internal::GetCapturedStdout();
        content.LoadAnimations(&window);
        state.Initialize(&stateManager, &window, &content, &input);
    }

    // Keeps the entity manager's order, which is the order the loader made them in. An entity that
    // is no Wall would appear as a null pointer and still count, so a size check covers all
    // entities, not just walls.
    std::vector<Wall*> Walls()
    {
        std::vector<Wall*> walls;
        for (Entity* entity : state.GetEntityManager()->GetEntities())
        {
            walls.push_back(dynamic_cast<Wall*>(entity));
        }
        return walls;
    }

    // The order of these members matters: they are built from top to bottom and destroyed in
    // reverse. The folder must exist before the working directory moves into it, and the state
    // manager holds on to the window, content and input above it, so they have to come first.
    TempFolder folder;
    WorkingDirectory inside;
    sf::RenderWindow window;
    ContentManager content;
    // A fake kit with a single mouse stands in for real devices, so the tests need no hardware.
    InputManager input{std::make_unique<FakeMouseKit>(std::vector<std::string>{"mouse"})};
    StateManager stateManager{window, content, input};
    ArenaState state;
};

TEST_F(LevelFiles, WallsComeFromEverySectionInSortedOrder)
{
    // The first wall's keys stand before any section header, and [b] is written ahead of [a].
    // Sorting puts the nameless section first, then a, then b, so walls[1] is the one at x 200
    // although it comes last in the file.
    folder.Write("Config/Level1Walls.txt",
                 "positionX = 100\npositionY = 50\nSpriteSheetID = walls\n"
                 "CollisionImageID = block_mask\nImageID = block\n"
                 "[b]\npositionX = 300.5\npositionY = 60\nhalfsize = 1\nrotation = 90\nlayer = 2\n"
                 "SpriteSheetID = walls\nCollisionImageID = block_mask\nImageID = block\n"
                 "[a]\npositionX = 200\npositionY = 70\nflags = 128\n"
                 "SpriteSheetID = walls\nCollisionImageID = block_mask\nImageID = block\n");
    LevelLoader::LoadWalls(*state.GetScene());

    const std::vector<Wall*> walls = Walls();
    ASSERT_EQ(walls.size(), 3u);
    using namespace EntityFlags;
    // Every wall gets these three flags whatever its section says. A flags key adds to them and
    // does not replace them: 128 in [a] gives base | BulletIgnored, and halfsize = 1 in [b] gives
    // base | Low.
    const std::uint32_t base = Collides | Static | Active;
    EXPECT_EQ(walls[0]->position, sf::Vector2f(100, 50));
    EXPECT_EQ(walls[0]->flags, base);
    EXPECT_EQ(walls[1]->position, sf::Vector2f(200, 70));
    EXPECT_EQ(walls[1]->flags, base | BulletIgnored);
    EXPECT_EQ(walls[2]->flags, base | Low);
    EXPECT_FLOAT_EQ(walls[2]->rotation, 90.0f);
    EXPECT_FLOAT_EQ(walls[2]->layer, 2.0f);

    const Wall& first = *walls[0];
    EXPECT_EQ(first.animationName, "block");
    // The const is cast away for this lookup only; the wall itself is not a const object, so this
    // is well defined.
    ASSERT_NE(const_cast<Wall&>(first).FindAnimation("block"), nullptr);
    ASSERT_NE(first.GetMask(), nullptr);
    EXPECT_EQ(first.GetMask()->Size(), sf::Vector2u(20, 10));
    EXPECT_EQ(first.GetPivot(), sf::Vector2f(10, 5));
    // Left, top, right and bottom follow from position, pivot and frame size: 100 - 10 = 90, 50 -
    // 5 = 45, 90 + 20 = 110 and 45 + 10 = 55.
    EXPECT_EQ(first.GetBounds(), (CollisionMap::Bounds{90, 45, 110, 55}));

    // The mask is where the wall stands: a pebble on it touches it, one beside it not.
    Pebble on({100, 50});
    // This pebble's left edge is at 128, well clear of the wall's right edge at 110.
    Pebble beside({130, 50});
    EXPECT_TRUE(PixelOverlap(&on, walls[0]));
    EXPECT_FALSE(PixelOverlap(&beside, walls[0]));
}

TEST_F(LevelFiles, WallWithoutItsSheetNeverTouchesAnything)
{
    // Only the sheet's name is wrong here. The wall is still made, so the entity count stays at
    // one, but it has no mask, and an overlap test against a map without a mask must answer false
    // and not follow the null pointer.
    folder.Write("Config/Level1Walls.txt",
                 "[w]\npositionX=100\npositionY=50\nSpriteSheetID=nosuchsheet\n"
                 "CollisionImageID=block_mask\nImageID=block\n");
    LevelLoader::LoadWalls(*state.GetScene());
    ASSERT_EQ(Walls().size(), 1u);
    Pebble on({100, 50});
    EXPECT_EQ(Walls()[0]->GetMask(), nullptr);
    EXPECT_FALSE(PixelOverlap(&on, Walls()[0]));
}

TEST_F(LevelFiles, WallsAndDecalsFarOutsideTheArenaLoadWithTheWallsBoxAtTheRangesEnds)
{
    // The coordinates are kept as text because they go into the files as written; 1e39 could not
    // even be held in a float. The box is left, top, right, bottom.
    struct Case
    {
        const char* x;
        const char* y;
        CollisionMap::Bounds box;
    };
    // An edge too large for an int is held at the nearest end of the int range, on each axis by
    // itself. For x = 1e30 both left and right become INT_MAX while y = 50 still gives 45 and 55;
    // -3e9 lies just below INT_MIN, so it is held there too.
    const Case cases[] = {
        {"1e30", "50", {INT_MAX, 45, INT_MAX, 55}},
        {"-1e30", "50", {INT_MIN, 45, INT_MIN, 55}},
        {"100", "1e39", {90, INT_MAX, 110, INT_MAX}}, // beyond float too: the largest float
        {"-3e9", "-1e30", {INT_MIN, INT_MIN, INT_MIN, INT_MIN}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.x) + ", " + c.y);
        const std::string x = c.x;
        const std::string y = c.y;
        folder.Write(
            "Config/Level1Walls.txt",
            "[far]\npositionX = " + x + "\npositionY = " + y +
                "\nSpriteSheetID = walls\nCollisionImageID = block_mask\nImageID = block\n");
        folder.Write("Config/Decals.ini", "[far]\nAnimation = block\nSpriteSheet = walls\nPosX = " +
                                              x + "\nPosY = " + y + "\n");
        // A fresh state for each case, so that exactly one wall and one decal are expected every
        // time and nothing is left over from the case before.
        ArenaState level;
        level.Initialize(&stateManager, &window, &content, &input);
        LevelLoader::LoadWalls(*level.GetScene());
        LevelLoader::LoadDecals(*level.GetScene());
        const auto& entities = level.GetEntityManager()->GetEntities();
        ASSERT_EQ(entities.size(), 1u);
        auto* wall = dynamic_cast<Wall*>(entities[0]);
        ASSERT_NE(wall, nullptr);
        EXPECT_EQ(wall->GetBounds(), c.box);
        const auto& decals = level.GetDecalManager()->GetDecals();
        ASSERT_EQ(decals.size(), 1u);
        // The wall and the decal were given the same text, so both loaders must turn it into the
        // same float, also where it lies beyond what a float can hold.
        EXPECT_EQ(decals[0]->position, wall->position);

        // Nothing in the arena touches it, and the level runs on.
        Pebble inArena({100, 50});
        EXPECT_FALSE(PixelOverlap(&inArena, wall));
        level.GetEntityManager()->Update(10.0f);
        level.GetDecalManager()->Update(10.0f);
        // The box is checked a second time because an update could work it out anew; it must come
        // out at the same ends of the range.
        EXPECT_EQ(wall->GetBounds(), c.box);
    }
}

TEST_F(LevelFiles, DecalsComeInByteOrderOfTheirSections)
{
    // Upper case sorts before lower case when bytes are compared: C is 67, a is 97 and b is 98. So
    // [C], written last, comes first, while an order that ignored case would put it last.
    folder.Write("Config/Decals.ini", "[b]\nAnimation=block\nSpriteSheet=walls\nPosX=1\nPosY=2\n"
                                      "[a]\nAnimation=block\nSpriteSheet=walls\nPosX=3\nPosY=4\n"
                                      "[C]\nAnimation=gone\nSpriteSheet=walls\nPosX=5.5\nPosY=6\n");
    LevelLoader::LoadDecals(*state.GetScene());
    const auto& decals = state.GetDecalManager()->GetDecals();
    ASSERT_EQ(decals.size(), 3u);
    EXPECT_EQ(decals[0]->position, sf::Vector2f(5.5f, 6));
    EXPECT_EQ(decals[1]->position, sf::Vector2f(3, 4));
    EXPECT_EQ(decals[2]->position, sf::Vector2f(1, 2));
    // The lookup gives an animation object for a known and an unknown name alike, and only the
    // sprite inside tells them apart, so code that draws has to check the sprite.
    EXPECT_NE(decals[1]->FindAnimation("block")->GetSprite(), nullptr);
    // An animation the sheet does not have draws nothing, and breaks nothing.
    EXPECT_EQ(decals[0]->FindAnimation("gone")->GetSprite(), nullptr);
    state.GetDecalManager()->Update(10.0f);
}

TEST_F(LevelFiles, LevelSettingsAndMissingFiles)
{
    // No Config file has been written yet, so this is the case of missing files: nothing is added
    // to the scene, and the settings come back as zeros.
    LevelLoader::LoadWalls(*state.GetScene());
    LevelLoader::LoadDecals(*state.GetScene());
    EXPECT_TRUE(state.GetEntityManager()->GetEntities().empty());
    EXPECT_TRUE(state.GetDecalManager()->GetDecals().empty());
    const LevelLoader::LevelSettings none = LevelLoader::LoadLevelSettings();
    EXPECT_EQ(none.startTime, 0.0f);
    EXPECT_EQ(none.playerSpawnX, 0);
    EXPECT_EQ(none.fieldMiddle, sf::Vector2f(0, 0));

    // StartTime keeps its fraction, but the middle of the field is cut to whole numbers: 960.9
    // becomes 960, not 961. The word and the negative number in the last two keys must not disturb
    // the reading of the others.
    folder.Write("Config/Gameplay.ini",
                 "[Level1]\nStartTime = 2500.5\nplayerSpawnX = 960\n"
                 "playerSpawnY = 500\nFieldMiddleX = 960.9\nFieldMiddleY = 540\n"
                 "FieldSizeX = banana\nFieldShape = -7\n");
    const LevelLoader::LevelSettings level = LevelLoader::LoadLevelSettings();
    EXPECT_FLOAT_EQ(level.startTime, 2500.5f);
    EXPECT_EQ(level.playerSpawnX, 960);
    EXPECT_EQ(level.playerSpawnY, 500);
    EXPECT_EQ(level.fieldMiddle, sf::Vector2f(960, 540));
}

TEST_F(LevelFiles, TheNextMatchIsBuiltFromTheLevelReadBeforeTheDataFolderWent)
{
    folder.Write("Config/Gameplay.ini",
                 "[Level1]\nStartTime = 2500\nplayerSpawnX = 960\nplayerSpawnY = 500\n"
                 "FieldMiddleX = 900\nFieldMiddleY = 540\n");
    folder.Write("Config/Level1Walls.txt",
                 "[w]\npositionX = 100\npositionY = 50\nSpriteSheetID = walls\n"
                 "CollisionImageID = block_mask\nImageID = block\n");
    folder.Write("Config/Decals.ini", "[d]\nAnimation = block\nSpriteSheet = walls\nPosX = 3\n"
                                      "PosY = 4\n");
    // The result is not needed: it is this first reading, while the files still exist, that leaves
    // the copies the later matches are built from.
    LevelLoader::LoadLevelSettings();
    LevelLoader::LoadWalls(*state.GetScene());
    LevelLoader::LoadDecals(*state.GetScene());
    std::filesystem::remove_all(folder.path / "Config");

    // One capture spans both matches on purpose. Six loads find their file gone, yet the text
    // compared at the end holds three lines, so each file is reported at its first failed load
    // only.
    testing::internal::CaptureStdout();
    for (int match = 2; match <= 3; ++match)
    {
        SCOPED_TRACE(match);
        // A new state each round, since a wall or decal that is found here can then only come from
        // the loader's copy and not from the match before.
        ArenaState next;
        next.Initialize(&stateManager, &window, &content, &input);
        const LevelLoader::LevelSettings level = LevelLoader::LoadLevelSettings();
        EXPECT_FLOAT_EQ(level.startTime, 2500.0f);
        EXPECT_EQ(level.playerSpawnX, 960);
        EXPECT_EQ(level.playerSpawnY, 500);
        EXPECT_EQ(level.fieldMiddle, sf::Vector2f(900, 540));
        LevelLoader::LoadWalls(*next.GetScene());
        LevelLoader::LoadDecals(*next.GetScene());
        const auto& walls = next.GetEntityManager()->GetEntities();
        ASSERT_EQ(walls.size(), 1u);
        EXPECT_EQ(walls[0]->position, sf::Vector2f(100, 50));
        Pebble on({100, 50});
        EXPECT_TRUE(PixelOverlap(&on, walls[0])) << "a wall that stops robots";
        const auto& decals = next.GetDecalManager()->GetDecals();
        ASSERT_EQ(decals.size(), 1u);
        EXPECT_EQ(decals[0]->position, sf::Vector2f(3, 4));
    }
    const std::string goesOn = " cannot be read any more; the game goes on with the copy read "
                               "before.\n";
    // The lines come in the order of the first failed loads: settings, walls, decals.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: Config/Gameplay.ini" + goesOn + "Warning: Config/Level1Walls.txt" + goesOn +
                  "Warning: Config/Decals.ini" + goesOn);
}

TEST_F(LevelFiles, DeathZoneKillsWhereItsMaskIsBlack)
{
    sf::Image picture;
    picture.create(200, 100, sf::Color::White);
    // The left 50 of the 200 columns are black, the rest white; black is the part that kills.
    for (unsigned x = 0; x < 50; ++x)
    {
        for (unsigned y = 0; y < 100; ++y)
        {
            picture.setPixel(x, y, sf::Color::Black);
        }
    }
    const CollisionMask arena(picture);
    // The pivot (100, 50) is the middle of the picture, so it covers x 400 to 600 and y 250 to
    // 350, with the black part at x 400 to 450. The pebble at 420 lies in the black and the one at
    // 520 on the white. The zone takes the mask by pointer, so the mask is declared before it and
    // outlives it.
    DeathZone zone({500, 300}, 0, state.GetScene(), {100, 50}, &arena);
    EXPECT_EQ(zone.flags, EntityFlags::Collides | EntityFlags::Static | EntityFlags::Active);
    Pebble inVoid({420, 300});
    Pebble onPlatform({520, 300});
    EXPECT_TRUE(PixelOverlap(&inVoid, &zone));
    EXPECT_FALSE(PixelOverlap(&onPlatform, &zone));

    // A null mask is allowed and makes a zone that touches nothing, even where the other one
    // kills.
    DeathZone harmless({500, 300}, 0, state.GetScene(), {100, 50}, nullptr);
    EXPECT_FALSE(PixelOverlap(&inVoid, &harmless));
}
} // namespace

TEST_F(LevelFiles, AnArenaThatCannotBePlayedGivesWayToTheFirstWithOneLine)
{
    // Both arenas can name this file, so it is there for every case; Config/Nowhere.txt is never
    // written.
    folder.Write("Config/Level2Walls.txt", "[w]\nSpriteSheetID = walls\nImageID = block\n");
    const std::string first = "[Level1]\nStartTime = 1000\nDeathZone = walls\n"
                              "Walls = Config/Level2Walls.txt\n";
    const struct
    {
        const char* what;
        // Written under the [Level2] header after its StartTime, so a case with an empty text
        // still has that section.
        std::string second; // the [Level2] section's keys
        const char* chosen;
        const char* played;
        const char* why; // in the line; none when nothing is said
        // Rows that stop after the fifth value take this default. Only the last row sets it, to
        // take the first arena's own picture away: there is no other arena to fall back on, so
        // Level1 is played and nothing is said.
        const char* firstPicture = "walls";
    } cases[] = {
        {"a playable arena", "Picture = walls\nDeathZone = walls\nWalls = Config/Level2Walls.txt\n",
         "Level2", "Level2", nullptr},
        {"no such section", "Picture = walls\n", "Level3", "Level1", "has no [Level3]"},
        {"its picture missing", "Picture = gone\nDeathZone = walls\n", "Level2", "Level1",
         "its picture gone is missing"},
        {"its mask missing", "Picture = walls\nDeathZone = gone\n", "Level2", "Level1",
         "its picture gone is missing"},
        {"its walls file missing",
         "Picture = walls\nDeathZone = walls\nWalls = Config/Nowhere.txt\n", "Level2", "Level1",
         "its walls file Config/Nowhere.txt is missing"},
        {"the first arena is played whatever it lacks", "", "Level1", "Level1", nullptr, "gone"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The two sections have different start times, 1000 and 2000, so the check of startTime
        // below shows that the settings really come from the arena that is named, not just its
        // name.
        folder.Write("Config/Gameplay.ini", first + "Picture = " + c.firstPicture +
                                                "\n[Level2]\nStartTime = 2000\n" + c.second);
        std::ostringstream said;
        const LevelLoader::LevelSettings level = LevelLoader::LoadPlayable(c.chosen, content, said);
        EXPECT_EQ(level.arena, c.played);
        EXPECT_EQ(level.startTime, std::string(c.played) == "Level1" ? 1000.0f : 2000.0f);
        if (!c.why)
        {
            EXPECT_EQ(said.str(), "");
            continue;
        }
        const std::string line = said.str();
        // One newline means one line, however many things an arena lacks.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        // rfind with position 0 can match only at the very start of the text, so this checks how
        // the line begins.
        EXPECT_EQ(line.rfind("Warning: arena " + std::string(c.chosen) + " can't be played", 0), 0u)
            << line;
        EXPECT_NE(line.find(c.why), std::string::npos) << line;
        EXPECT_NE(line.find("playing Level1 instead"), std::string::npos) << line;
    }
}

TEST_F(LevelFiles, EachArenaBuildsItsOwnWallsAndDecals)
{
    // There is no [Level1] section and no Picture key here, so the picture's name can only come
    // from the built-in default.
    folder.Write("Config/Gameplay.ini", "[Level2]\nWalls = Config/Level2Walls.txt\n"
                                        "Decals = Config/Level2Decals.ini\n");
    // Three sections against one in the second arena's file: had the loader read the wrong file,
    // the count below would be 3.
    folder.Write("Config/Level1Walls.txt", "[a]\n[b]\n[c]\n");
    folder.Write("Config/Level2Walls.txt",
                 "[w]\npositionX = 70\nSpriteSheetID = walls\nImageID = block\n");
    // [e] names neither a sheet nor a position and still counts as a decal, hence the two expected
    // below.
    folder.Write("Config/Level2Decals.ini", "[d]\nAnimation = block\nSpriteSheet = walls\n"
                                            "PosX = 5\n[e]\nAnimation = block\n");
    const LevelLoader::LevelSettings level = LevelLoader::LoadLevelSettings("Level2");
    EXPECT_EQ(level.picture, "Arena") << "a key left out names the first arena's";
    LevelLoader::LoadWalls(*state.GetScene(), level.walls);
    LevelLoader::LoadDecals(*state.GetScene(), level.decals);
    ASSERT_EQ(Walls().size(), 1u);
    EXPECT_EQ(Walls()[0]->position.x, 70.0f);
    EXPECT_EQ(state.GetDecalManager()->GetDecals().size(), 2u);
}
