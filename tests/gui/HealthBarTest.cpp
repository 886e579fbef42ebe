// Bars are cut from sheets on the graphics card: these run under a virtual X display.
#include "gui/HealthBar.h"

#include "Core/ContentImage.h"
#include "Core/ContentManager.h"
#include "Core/SpriteAnimation.h"
#include "support/ContentFixtures.h"
#include "support/TempFolder.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <cfloat>
#include <cmath>
#include <gtest/gtest.h>

namespace
{
// A one-frame part cut at (left, top) from `sheet`, pivot at its top left.
std::unique_ptr<SpriteAnimation> Part(const ContentImage& sheet, int left, int top, int width,
                                      int height, sf::RenderTarget* target)
{
    // The sheet and target are handed over by address, so both must outlive the part. A null
    // target will do where a test checks the cut and place of the sprite and draws nothing.
    AnimationDefinition definition;
    definition.id = "part";
    definition.firstX = left;
    definition.firstY = top;
    definition.frameWidth = width;
    definition.frameHeight = height;
    definition.delay = 100.0f;
    definition.loop = true;
    return std::make_unique<SpriteAnimation>(definition, &sheet, target);
}

// Whether anything but the cleared black was drawn.
bool DrewAnything(const sf::RenderTexture& target)
{
    // The caller must have called display() on the target first, as its texture is not up to date
    // before that.
    const sf::Image image = target.getTexture().copyToImage();
    for (unsigned x = 0; x < image.getSize().x; ++x)
    {
        for (unsigned y = 0; y < image.getSize().y; ++y)
        {
            if (image.getPixel(x, y) != sf::Color::Black)
            {
                return true;
            }
        }
    }
    return false;
}

class HealthBarTest : public ::testing::Test
{
protected:
    HealthBarTest()
    {
        sf::Image pixels;
        pixels.create(400, 40, sf::Color::Green);
        sheet.LoadFromImage(pixels);
        robot.maxEnergy = 10;
        // Ten of ten is a full bar, the state a test starts from unless it sets its own energy.
        robot.energy = 10.0f;
    }

    // A bar 200 pixels wide whose frame starts at `frameLeft` on the sheet, at (40, 30)
    // with the bar 5 right and 6 down of it.
    std::unique_ptr<HealthBar> BarOnly(int frameLeft, const EnergyReading* shown, bool shrinkLeft)
    {
        // The other parts stay null, so a bar must manage with any of them absent. The effect's
        // offset is zero, as there is no effect to place.
        HealthBar::Parts parts;
        parts.bar = Part(sheet, frameLeft, 0, 200, 20, nullptr);
        auto bar = std::make_unique<HealthBar>(sf::Vector2f(40.0f, 30.0f), std::move(parts),
                                               sf::Vector2f(5.0f, 6.0f), sf::Vector2f());
        // Just whether `shown` is null counts here: the bar gets the shared `reading`, which is
        // the object `robot` refers to. A test can therefore change `robot` later and the bar sees
        // it.
        if (shown)
        {
            bar->ShowReading(reading);
        }
        bar->shrinkLeft = shrinkLeft;
        return bar;
    }

    ContentImage sheet;
    // What the robot shows the bar.
    std::shared_ptr<EnergyReading> reading = std::make_shared<EnergyReading>();
    // Must stay below `reading`: members are initialised in the order they are declared, and this
    // one binds to what the pointer holds.
    EnergyReading& robot = *reading;
};

// The width is energy / maxEnergy of 200. Keeping the right end moves both the cut and the place
// by what is missing: 5 of 10 gives 100, cut from 200 - 100 = 100 and drawn at 45 + 100 = 145.
// With no reading, a maximum of 0 or energy below 0 the width is 0, so nothing is divided by zero
// and no width is negative.
TEST_F(HealthBarTest, BarIsCutToTheEnergysShareOfItsFullWidth)
{
    struct Case
    {
        const char* name;
        bool withRobot;
        float energy;
        int maxEnergy;
        bool shrinkLeft;
        int frameLeft;
        // Whole pixels, while the place keeps its fraction. For 33.7 of 200 on a frame at 10, the
        // left-kept bar is 33 wide. The right-kept one starts at 210 - 33.7 = 176.3, cut to 176,
        // and is 34 wide so that it still ends at 210; it is drawn at 45 + 166.3 = 211.3.
        sf::IntRect shown; // of the sheet
        float drawnAtX;
    };
    // The bar stands at x = 45; a bar keeping its right end ends where the full one does.
    const Case cases[] = {
        {"half, left end kept", true, 5.0f, 10, true, 0, {0, 0, 100, 20}, 45.0f},
        {"half, right end kept", true, 5.0f, 10, false, 0, {100, 0, 100, 20}, 145.0f},
        {"empty, left end kept", true, 0.0f, 10, true, 0, {0, 0, 0, 20}, 45.0f},
        {"empty, right end kept", true, 0.0f, 10, false, 0, {200, 0, 0, 20}, 245.0f},
        {"overfull, left end kept", true, 25.0f, 10, true, 0, {0, 0, 500, 20}, 45.0f},
        {"overfull, right end kept", true, 25.0f, 10, false, 0, {-300, 0, 500, 20}, -255.0f},
        {"fraction, left end kept", true, 33.7f, 200, true, 10, {10, 0, 33, 20}, 45.0f},
        {"fraction, right end kept", true, 33.7f, 200, false, 10, {176, 0, 34, 20}, 211.3f},
        {"no robot", false, 0.0f, 0, false, 0, {200, 0, 0, 20}, 245.0f},
        {"no energy to have", true, 5.0f, 0, true, 0, {0, 0, 0, 20}, 45.0f},
        {"below nothing", true, -5.0f, 10, false, 0, {200, 0, 0, 20}, 245.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        robot.energy = c.energy;
        robot.maxEnergy = c.maxEnergy;
        auto bar = BarOnly(c.frameLeft, c.withRobot ? &robot : nullptr, c.shrinkLeft);
        // Stops the test if the full width is wrong, since every expected number is worked out
        // from 200. It is known before the first Update.
        ASSERT_EQ(bar->fullWidth, 200);
        bar->Update(16.0f);
        const sf::Sprite& sprite = *bar->GetBar()->GetSprite();
        EXPECT_EQ(sprite.getTextureRect(), c.shown);
        EXPECT_FLOAT_EQ(sprite.getPosition().x, c.drawnAtX);
        // The bar's own place, 30, plus its offset of 6; the energy has no say in the height.
        EXPECT_FLOAT_EQ(sprite.getPosition().y, 36.0f);
    }
}

// One bar goes through all the energies, so each cut has to be made from the full frame and not
// from the last cut. Going from 5 to 8 must give 0.8 * 200 = 160; taken from the 100 shown before,
// it would give 80.
TEST_F(HealthBarTest, BarGrowsAndShrinksFromItsKeptEnd)
{
    struct Case
    {
        bool shrinkLeft;
        // One cut for each entry of `energies`, in the same order. With the right end kept, left +
        // width is 210 every time, as in 50 + 160.
        std::vector<sf::IntRect> shown;
    };
    const std::vector<float> energies = {5.0f, 8.0f, 2.0f, 10.0f};
    const Case cases[] = {
        {true, {{10, 0, 100, 20}, {10, 0, 160, 20}, {10, 0, 40, 20}, {10, 0, 200, 20}}},
        {false, {{110, 0, 100, 20}, {50, 0, 160, 20}, {170, 0, 40, 20}, {10, 0, 200, 20}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shrinkLeft ? "left end kept" : "right end kept");
        auto bar = BarOnly(10, &robot, c.shrinkLeft);
        std::vector<sf::IntRect> shown;
        for (float energy : energies)
        {
            robot.energy = energy;
            bar->Update(16.0f);
            shown.push_back(bar->GetBar()->GetSprite()->getTextureRect());
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(HealthBarTest, HugeEnergyKeepsTheBarFinite)
{
    // FLT_MAX times the full width is more than a float can hold, and turning such a value into an
    // int is undefined. The bar has to be bounded before it is converted, even though it has no
    // longest length set.
    robot.energy = FLT_MAX;
    robot.maxEnergy = 1;
    for (bool shrinkLeft : {true, false})
    {
        SCOPED_TRACE(shrinkLeft ? "left end kept" : "right end kept");
        auto bar = BarOnly(0, &robot, shrinkLeft);
        bar->Update(16.0f);
        const sf::Sprite& sprite = *bar->GetBar()->GetSprite();
        const sf::IntRect shown = sprite.getTextureRect();
        EXPECT_GT(shown.width, 200);
        EXPECT_TRUE(std::isfinite(sprite.getPosition().x));
        // The kept end stays the frame's own, on the screen as on the sheet.
        if (shrinkLeft)
        {
            EXPECT_EQ(shown.left, 0);
            EXPECT_EQ(sprite.getPosition().x, 45.0f);
        }
        else
        {
            EXPECT_EQ(shown.left + shown.width, 200);
            // An exact comparison, so the width must also stay where a float holds whole numbers
            // exactly. Far beyond 16777216 the 245 would be lost in rounding and the kept end
            // would drift.
            EXPECT_EQ(sprite.getPosition().x + static_cast<float>(shown.width), 245.0f);
        }
    }
}

// The limit applies to the finished width, after the energy's share is taken: 25 of 10 gives 500,
// cut to 300. It does not scale the bar, so 5 of 10 stays 100 under a limit of 150. A right-kept
// bar is placed by the shortened width: 245 - 300 = -55.
TEST_F(HealthBarTest, AnOverfullBarStopsAtItsLongest)
{
    struct Case
    {
        const char* name;
        float energy;
        // 0 means no limit, so 25 of 10 is then shown at its full 500.
        int longestBar;
        bool shrinkLeft;
        sf::IntRect shown;
        float drawnAtX;
    };
    // The bar stands at x = 45; one keeping its right end ends at 245 however long it is.
    const Case cases[] = {
        {"cut short, left end kept", 25.0f, 300, true, {0, 0, 300, 20}, 45.0f},
        {"cut short, right end kept", 25.0f, 300, false, {-100, 0, 300, 20}, -55.0f},
        {"within its longest", 12.0f, 300, true, {0, 0, 240, 20}, 45.0f},
        {"not full, right end kept", 5.0f, 150, false, {100, 0, 100, 20}, 145.0f},
        {"charged for long", 1.0e6f, 520, false, {-320, 0, 520, 20}, -275.0f},
        {"no limit of its own", 25.0f, 0, true, {0, 0, 500, 20}, 45.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        robot.energy = c.energy;
        auto bar = BarOnly(0, &robot, c.shrinkLeft);
        // Set after the bar is built and before Update, which works out the cut.
        bar->longestBar = c.longestBar;
        bar->Update(16.0f);
        const sf::Sprite& sprite = *bar->GetBar()->GetSprite();
        EXPECT_EQ(sprite.getTextureRect(), c.shown);
        EXPECT_FLOAT_EQ(sprite.getPosition().x, c.drawnAtX);
    }
}

TEST_F(HealthBarTest, PartsStandInPlaceAndDrawBackgroundBarFrameEffect)
{
    // Four colour columns; the parts are nested, the widest drawn first.
    struct Column
    {
        unsigned begin, end;
        sf::Color colour;
    };
    const Column columnsOnSheet[] = {{0, 80, sf::Color::Red},
                                     {80, 140, sf::Color::Green},
                                     {140, 180, sf::Color::Blue},
                                     {180, 200, sf::Color::White}};
    sf::Image pixels;
    pixels.create(200, 10);
    for (const Column& column : columnsOnSheet)
    {
        for (unsigned x = column.begin; x < column.end; ++x)
        {
            for (unsigned y = 0; y < 10; ++y)
            {
                pixels.setPixel(x, y, column.colour);
            }
        }
    }
    // Declared before the bar, like the target below, because the parts point to both of them.
    ContentImage columns;
    ASSERT_TRUE(columns.LoadFromImage(pixels));
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(100, 10));

    HealthBar::Parts parts;
    parts.background = Part(columns, 0, 0, 80, 10, &target);
    parts.bar = Part(columns, 80, 0, 60, 10, &target);
    parts.frame = Part(columns, 140, 0, 40, 10, &target);
    parts.effect = Part(columns, 180, 0, 20, 10, &target);
    // With place and offsets at zero the parts share their left edge, and each shows beyond the
    // one drawn over it: white to 20, blue to 40, green to 60, red to 80, then the cleared black.
    // A changed drawing order would hide a narrower part under a wider one.
    HealthBar bar({}, std::move(parts), {}, {});
    // The reading is full, so the bar keeps its 60 pixels. A shorter bar would let the red
    // background through at x = 50.
    bar.ShowReading(reading);
    bar.Update(16.0f);
    target.clear(sf::Color::Black);
    bar.Draw(16.0f);
    // Has to come before the texture is copied, or the image may not hold what was drawn.
    target.display();
    const sf::Image drawn = target.getTexture().copyToImage();
    EXPECT_EQ(drawn.getPixel(10, 5), sf::Color::White);
    EXPECT_EQ(drawn.getPixel(30, 5), sf::Color::Blue);
    EXPECT_EQ(drawn.getPixel(50, 5), sf::Color::Green);
    EXPECT_EQ(drawn.getPixel(70, 5), sf::Color::Red);
    EXPECT_EQ(drawn.getPixel(90, 5), sf::Color::Black);

    // Moved, the bar takes its parts along: frame and background on its place, the
    // effect at its offset.
    bar.position = {300.0f, 50.0f};
    bar.effectOffset = {7.0f, 8.0f};
    // The new place and offset are plain fields; the parts are checked after an Update has had the
    // chance to move them. The effect must land at 300 + 7 and 50 + 8.
    bar.Update(16.0f);
    EXPECT_EQ(bar.GetBackground()->GetSprite()->getPosition(), sf::Vector2f(300.0f, 50.0f));
    EXPECT_EQ(bar.GetFrame()->GetSprite()->getPosition(), sf::Vector2f(300.0f, 50.0f));
    EXPECT_EQ(bar.GetEffect()->GetSprite()->getPosition(), sf::Vector2f(307.0f, 58.0f));
    EXPECT_FALSE(bar.done);
}

class HealthBarFile : public ::testing::Test
{
protected:
    // The bars are loaded by relative paths, so the test has to run inside the temporary folder.
    // `inside` is built from the path of `folder`, which is why `folder` is declared first.
    HealthBarFile() : inside(folder.path)
    {
        WritePng(folder.path / "bars.png", 100, 40, sf::Color::Cyan);
        WritePng(folder.path / "backs.png", 90, 20, sf::Color::Magenta);
        // The three frames lie below one another on the sheet: the bar takes rows 0 to 9, the
        // frame 10 to 21 and the effect 22 to 26. The widths differ, so a bar that picked the
        // wrong part would report the wrong full width.
        folder.Write("Content/Animations/bars.xml",
                     "<S><Animations>" + Animation("bar", 0, 60, 10) +
                         Animation("frame", 10, 70, 12) + Animation("effect", 22, 20, 5) +
                         "</Animations></S>");
        folder.Write("Content/Animations/backs.xml",
                     "<S><Animations>" + Animation("background", 0, 80, 13) + "</Animations></S>");
        // The pictures and animation files are written before this point, so they are there
        // whenever the content looks for them.
        testing::internal::CaptureStdout();
        content.LoadImage("bars", "bars.png");
        content.LoadImage("backs", "backs.png");
        testing::internal::GetCapturedStdout();
        robot.maxEnergy = 10;
        robot.energy = 10.0f;
    }

    // One frame at the sheet's left edge with its pivot at zero, so a sprite's position is exactly
    // the place the bar gives it.
    static std::string Animation(const std::string& id, int top, int width, int height)
    {
        return "<Animation Id=\"" + id + "\" PosInSpriteSheetX=\"0\" PosInSpriteSheetY=\"" +
               std::to_string(top) + "\" Columns=\"1\" Frames=\"1\" FrameWidth=\"" +
               std::to_string(width) + "\" FrameHeight=\"" + std::to_string(height) +
               "\" xPivot=\"0\" yPivot=\"0\" Delay=\"100\" Loop=\"1\"/>";
    }

    TempFolder folder;
    WorkingDirectory inside;
    ContentManager content;
    std::shared_ptr<EnergyReading> reading = std::make_shared<EnergyReading>();
    EnergyReading& robot = *reading;
};

TEST_F(HealthBarFile, ReadsPlaceOffsetsPartsAndShrinking)
{
    folder.Write("Config/Players/TestHealthBar.ini",
                 "[HealthBar]\nPositionX = 1672\nPositionY = 16\nBarOffsetX = 12\n"
                 "BarOffsetY = 24\nEffectOffsetX = -3\nEffectOffsetY = 7\n"
                 "HealthBarBar = bar\nHealthBarBarSheet = bars\n"
                 "HealthBarFrame = frame\nHealthBarFrameSheet = bars\n"
                 "HealthBarEffect = effect\nHealthBarEffectSheet = bars\n"
                 "HealthBarBackground = background\nHealthBarBackgroundSheet = backs\n"
                 "ShrinkLeft = 2\nLongestBar = 300\n");
    // The file was written with forward slashes and is asked for with backslashes, so the loader
    // must accept both. On Linux a backslash is an ordinary character in a file name and would
    // find nothing.
    const auto bar = LoadHealthBar("Config\\Players\\TestHealthBar.ini", content, nullptr);

    EXPECT_EQ(bar->position, sf::Vector2f(1672.0f, 16.0f));
    EXPECT_EQ(bar->barOffset, sf::Vector2f(12.0f, 24.0f));
    EXPECT_EQ(bar->effectOffset, sf::Vector2f(-3.0f, 7.0f));
    // The file says 2: any value other than 0 is meant to count as yes, not just 1.
    EXPECT_TRUE(bar->shrinkLeft);
    EXPECT_EQ(bar->longestBar, 300);
    EXPECT_EQ(bar->GetReading(), nullptr) << "shows nothing until a robot gives it its reading";
    EXPECT_FALSE(bar->done);
    EXPECT_EQ(bar->GetBar()->GetId(), "bar");
    EXPECT_EQ(bar->GetFrame()->GetId(), "frame");
    EXPECT_EQ(bar->GetEffect()->GetId(), "effect");
    EXPECT_EQ(bar->GetBackground()->GetId(), "background");
    // Compares addresses: the part uses the content's own sheet and not a copy, so the content
    // must outlive the bar.
    EXPECT_EQ(bar->GetBar()->GetSheet(), content.GetImage("bars"));
    EXPECT_EQ(bar->GetBackground()->GetSheet(), content.GetImage("backs"));
    EXPECT_EQ(bar->fullWidth, 60);
    // No Update has run yet, so loading alone must put the parts in place: 1672 + 12 and 16 + 24
    // here, 1672 - 3 and 16 + 7 for the effect.
    EXPECT_EQ(bar->GetBar()->GetSprite()->getPosition(), sf::Vector2f(1684.0f, 40.0f));
    EXPECT_EQ(bar->GetEffect()->GetSprite()->getPosition(), sf::Vector2f(1669.0f, 23.0f));
}

TEST_F(HealthBarFile, BarWithoutPicturesUpdatesAndDrawsNothing)
{
    struct Case
    {
        const char* name;
        const char* file; // none: the file is missing
        sf::Vector2f position;
    };
    // The missing file has to come first, because the next case writes Bar.ini into the same
    // folder. The second case covers an unknown Id on a known sheet, a known Id on an unknown
    // sheet, and a background the file does not mention.
    const Case cases[] = {
        {"missing file", nullptr, {0.0f, 0.0f}},
        {"unknown Ids",
         "[HealthBar]\nPositionX = 5\nPositionY = 6\nShrinkLeft = 1\n"
         "HealthBarBar = nobar\nHealthBarBarSheet = bars\n"
         "HealthBarFrame = noframe\nHealthBarFrameSheet = bars\n"
         "HealthBarEffect = effect\nHealthBarEffectSheet = nosheet\n",
         {5.0f, 6.0f}},
    };
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(64, 64));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.file != nullptr)
        {
            folder.Write("Config/Players/Bar.ini", c.file);
        }
        const auto bar = LoadHealthBar("Config/Players/Bar.ini", content, &target);
        // A full reading, so that an empty picture comes from the missing parts and not from a bar
        // without energy.
        bar->ShowReading(reading);
        EXPECT_EQ(bar->position, c.position);
        EXPECT_EQ(bar->shrinkLeft, c.file != nullptr);
        EXPECT_EQ(bar->longestBar, 0);
        EXPECT_EQ(bar->fullWidth, 0);
        for (SpriteAnimation* part :
             {bar->GetBar(), bar->GetFrame(), bar->GetEffect(), bar->GetBackground()})
        {
            // A loaded bar has an object for every part even when its picture is not found; it is
            // the sprite inside that is null. Code that reaches for the sprite must check for
            // that.
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->GetSprite(), nullptr);
        }
        target.clear(sf::Color::Black);
        bar->Update(16.0f);
        bar->Draw(16.0f);
        target.display();
        EXPECT_FALSE(DrewAnything(target));
        EXPECT_FALSE(bar->done);
    }
}
} // namespace

// The label names the player and says, in whole points, how far beyond full its weight
// has gone, however long the bar is allowed to run.
TEST(HealthBarLabel, NamesThePlayerAndTheWeightBeyondFull)
{
    struct Case
    {
        float energy;
        const char* words;
    };
    // The words follow a full energy of 10, and the part beyond it is cut to whole points: 10.9 is
    // 0 beyond and adds nothing, 15.5 gives +5. NaN, a value too large for a whole number and
    // energy below full all leave the bare name.
    const Case cases[] = {
        {0.0f, "Purple"},          {10.0f, "Purple"},    {10.9f, "Purple"},
        {11.0f, "Purple +1"},      {15.5f, "Purple +5"}, {10010.0f, "Purple +10000"},
        {std::nanf(""), "Purple"}, {FLT_MAX, "Purple"},  {-3.0f, "Purple"},
    };
    // Has no parts at all, so the label can't depend on any picture being loaded.
    HealthBar bar({0.0f, 0.0f}, HealthBar::Parts{}, {}, {});
    EXPECT_EQ(bar.LabelWords(), "") << "no player yet";
    bar.ShowPlayer(3, "Purple", nullptr, nullptr);
    ASSERT_NE(bar.GetMark(), nullptr);
    // Players are counted from 0 and shown from 1, so player 3 is marked "4".
    EXPECT_EQ(bar.GetMark()->Label(), "4");
    const auto reading = std::make_shared<EnergyReading>();
    bar.ShowReading(reading);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.energy);
        // Changes the reading the bar already shares, without an Update in between: the words are
        // worked out from the energy at the time of the call.
        reading->energy = c.energy;
        EXPECT_EQ(bar.LabelWords(), c.words);
    }
}
