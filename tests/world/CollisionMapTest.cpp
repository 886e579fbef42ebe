// DrawDebug uploads a texture: these tests run under a virtual X display.
#include "world/CollisionMap.h"

#include "world/Entity.h"
#include "world/EntityFlags.h"
#include "world/ReferenceOverlap.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Transformable.hpp>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// Boxes show as numbers in failure messages.
static void PrintTo(const CollisionMap::Bounds& box, std::ostream* out)
{
    *out << "{" << box.left << ", " << box.top << ", " << box.right << ", " << box.bottom << "}";
}

namespace
{
// The smallest entity that collides.
class Body : public Entity, public CollisionMap
{
public:
    Body(const CollisionMask* borrowedMask, sf::Vector2f maskPivot, std::uint32_t startFlags = 0)
        : Entity({}, startFlags, nullptr), CollisionMap(borrowedMask, maskPivot)
    {
        // Registers the map part with the entity part, which is how PixelOverlap gets from an
        // Entity pointer to a mask. Ghost leaves this call out and so has no map to find.
        SetCollisionMap(this);
    }
    // The body owns this mask, whereas the constructor above only borrows one that must outlive
    // it.
    Body(std::unique_ptr<CollisionMask> ownMask, sf::Vector2f maskPivot)
        : Entity({}, 0, nullptr), CollisionMap(std::move(ownMask), maskPivot)
    {
        SetCollisionMap(this);
    }
    Body() : Entity({}, 0, nullptr) { SetCollisionMap(this); }
    // Written out so that the copy registers its own map part. It must not go on pointing at the
    // original's, or moving one body would affect the other's collisions.
    Body(const Body& other) : Entity(other), CollisionMap(other) { SetCollisionMap(this); }

    void Draw(float) override {}
};

// An entity without a collision map.
class Ghost : public Entity
{
public:
    Ghost() : Entity({}, 0, nullptr) {}

    void Draw(float) override {}
};

// Classes that keep their collision map elsewhere in the object than Body does.
class MapFirstBody : public CollisionMap, public Entity
{
public:
    // The base classes stand in the opposite order from Body's, so the distance between the Entity
    // part and the CollisionMap part differs. Code that assumed Body's layout would read the wrong
    // memory here.
    explicit MapFirstBody(const CollisionMask* borrowedMask)
        : CollisionMap(borrowedMask, {}), Entity({}, 0, nullptr)
    {
        SetCollisionMap(this);
    }

    void Draw(float) override {}
};

// Has a virtual function and a data member, so as the first base it pushes the Body part of
// LabelledBody away from the start of the object.
class Label
{
public:
    virtual ~Label() = default;

    std::string text = "label";
};

class LabelledBody : public Label, public Body
{
public:
    explicit LabelledBody(const CollisionMask* borrowedMask) : Body(borrowedMask, {}) {}
};

sf::Color ColorOf(char c)
{
    switch (c)
    {
    case '#':
        return sf::Color::Black;
    case 'r':
        return sf::Color::Red;
    case 'g':
        return sf::Color::Green;
    case 'b':
        return sf::Color::Blue;
    default:
        return sf::Color::White;
    }
}

// A mask drawn as text: '#' black, '.' white, 'r', 'g' and 'b' pure red, green, blue.
CollisionMask Mask(const std::vector<std::string>& rows)
{
    sf::Image image;
    // The first row sets the width, so there must be at least one row and all rows must be equally
    // long. A shorter row would leave pixels at the image's default black, which is solid, and a
    // longer one would write outside the image.
    image.create(static_cast<unsigned>(rows[0].size()), static_cast<unsigned>(rows.size()));
    for (unsigned y = 0; y < rows.size(); ++y)
        for (unsigned x = 0; x < rows[y].size(); ++x)
            image.setPixel(x, y, ColorOf(rows[y][x]));
    return CollisionMask(image);
}

CollisionMask Filled(unsigned width, unsigned height, sf::Color color)
{
    sf::Image image;
    image.create(width, height, color);
    return CollisionMask(image);
}

// Both implementations give `expected` for the pair in this order.
void ExpectOverlap(Body& a, Body& b, bool expected)
{
    // The expected value is stated by the test rather than taken from the reference, so a mistake
    // shared by both implementations still shows. Order matters, because the first and second mask
    // are read from different colour channels; callers that want both orders call this twice.
    EXPECT_EQ(PixelOverlap(&a, &b), expected);
    EXPECT_EQ(reference::PixelOverlap(&a, &b), expected);
}

using Bounds = CollisionMap::Bounds;

TEST(CollisionMap, BoundsAreZeroUntilPlaced)
{
    const CollisionMask mask = Filled(4, 4, sf::Color::Black);
    Body body(&mask, {1.0f, 1.0f});
    // The box is worked out only when a position is set. A box computed at construction would
    // already be shifted by the pivot, to -1, -1, 3, 3.
    EXPECT_EQ(body.GetBounds(), (Bounds{0, 0, 0, 0}));
    EXPECT_EQ(body.GetMask(), &mask);
    EXPECT_EQ(body.GetPivot(), sf::Vector2f(1.0f, 1.0f));
}

TEST(CollisionMap, SetPositionTruncatesTheBoxTowardZero)
{
    struct Case
    {
        sf::Vector2u size;
        sf::Vector2f pivot;
        sf::Vector2f position;
        Bounds expected;
    };
    // Each edge is computed as a float and then truncated on its own. In the first row the left
    // edge is 10.7 - 2 = 8.7, giving 8, and the right edge is 8.7 + 4 = 12.7, giving 12. In the
    // third the left edge is 1.25 - 5 = -3.75, giving -3, and the right edge is 6.25, giving 6, so
    // a mask 10 wide gets a box 9 wide.
    const Case cases[] = {
        {{4, 5}, {2.0f, 3.0f}, {10.7f, 20.2f}, Bounds{8, 17, 12, 22}},
        // Reaching into negative coordinates, the box is one unit narrower than the mask.
        {{4, 4}, {0.0f, 0.0f}, {-0.5f, -0.5f}, Bounds{0, 0, 3, 3}},
        {{10, 10}, {5.0f, 5.0f}, {1.25f, -2.75f}, Bounds{-3, -7, 6, 2}},
        {{3, 3}, {0.5f, 0.5f}, {-10.0f, -10.0f}, Bounds{-10, -10, -7, -7}},
        {{2, 2}, {1.0f, 1.0f}, {-3.0f, -3.0f}, Bounds{-4, -4, -2, -2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "position " << c.position.x << ", " << c.position.y);
        const CollisionMask mask = Filled(c.size.x, c.size.y, sf::Color::Black);
        Body body(&mask, c.pivot);
        body.SetPosition(c.position);
        EXPECT_EQ(body.GetBounds(), c.expected);
        EXPECT_EQ(body.GetMaskPosition(), c.position);
    }
}

TEST(CollisionMap, MapWithoutMaskIsAUnitSquare)
{
    Body body;
    body.SetPosition({2.5f, -1.5f});
    EXPECT_EQ(body.GetMask(), nullptr);
    // Without a mask the size counts as 1 x 1: the edges 2.5 and 3.5 become 2 and 3, and -1.5 and
    // -0.5 become -1 and 0.
    EXPECT_EQ(body.GetBounds(), (Bounds{2, -1, 3, 0}));
}

TEST(CollisionMap, CopyBorrowsTheMaskAndStartsAtZero)
{
    Body original(std::make_unique<CollisionMask>(Filled(6, 6, sf::Color::Black)), {3.0f, 3.0f});
    original.SetPosition({50.0f, 50.0f});
    const CollisionMask wallMask = Filled(6, 6, sf::Color::Black);
    Body wall(&wallMask, {0.0f, 0.0f});
    wall.SetPosition({10.0f, 10.0f});

    Body copy(original);
    // The very same mask, not a duplicate. The original owns it here, so it has to outlive its
    // copies.
    EXPECT_EQ(copy.GetMask(), original.GetMask());
    EXPECT_EQ(copy.GetPivot(), original.GetPivot());
    EXPECT_EQ(copy.GetBounds(), (Bounds{0, 0, 0, 0}));
    EXPECT_EQ(copy.GetMaskPosition(), sf::Vector2f(0.0f, 0.0f));

    // The copy collides with the same shape, wherever it is put, apart from the original.
    copy.SetPosition({11.0f, 11.0f});
    ExpectOverlap(copy, wall, true);
    ExpectOverlap(original, wall, false);
    original.SetPosition({11.0f, 11.0f});
    copy.SetPosition({50.0f, 50.0f});
    ExpectOverlap(original, wall, true);
    ExpectOverlap(copy, wall, false);
}

TEST(CollisionMap, DrawDebugShowsTheMaskWithItsPivotOnThePosition)
{
    // With the pivot (1, 1) on position (10, 20) the mask's top left pixel lands on (9, 19). The
    // picture covers columns 9 to 12 and rows 19 to 21, and the black pixel at (1, 2) shows at
    // (10, 21).
    const CollisionMask mask = Mask({"....", "....", ".#.."});
    Body body(&mask, {1.0f, 1.0f});
    Body empty;
    empty.SetPosition({5.0f, 5.0f});
    sf::RenderTexture target;
    ASSERT_TRUE(target.create(32, 32));
    auto drawn = [&](std::vector<Body*> bodies)
    {
        // Blue occurs nowhere in the mask, so a pixel the drawing did not touch can be told from a
        // white one.
        target.clear(sf::Color::Blue);
        for (Body* b : bodies)
            b->DrawDebug(target);
        // A render texture has to be displayed before its texture holds what was drawn.
        target.display();
        return target.getTexture().copyToImage();
    };

    // A map without a mask draws nothing, not even its unit square.
    EXPECT_EQ(drawn({&empty}).getPixel(5, 5), sf::Color::Blue);

    body.SetPosition({10.0f, 20.0f});
    sf::Image image = drawn({&body});
    EXPECT_EQ(image.getPixel(10, 21), sf::Color::Black);
    EXPECT_EQ(image.getPixel(9, 19), sf::Color::White);
    EXPECT_EQ(image.getPixel(12, 21), sf::Color::White);
    EXPECT_EQ(image.getPixel(8, 19), sf::Color::Blue);
    EXPECT_EQ(image.getPixel(13, 19), sf::Color::Blue);

    body.SetPosition({20.0f, 5.0f});
    image = drawn({&body});
    EXPECT_EQ(image.getPixel(20, 6), sf::Color::Black);
    EXPECT_EQ(image.getPixel(10, 21), sf::Color::Blue);
}

struct Placed
{
    std::vector<std::string> mask;
    sf::Vector2f pivot;
    sf::Vector2f position;
};

struct OverlapCase
{
    const char* name;
    Placed a;
    Placed b;
    bool expected;
};

const std::vector<std::string> kBlack4 = {"####", "####", "####", "####"};
const std::vector<std::string> kBlack3 = {"###", "###", "###"};
const std::vector<std::string> kCornerOnly3 = {"#..", "...", "..."};

// Samples are taken at every second unit from the top left corner of the boxes' intersection, and
// one with a local coordinate of 0 does not count. Three columns deep, the intersection starts at
// 1 and is sampled at 1 and 3. The second box sees these as local 0, skipped, and local 2, a hit.
// Two columns deep only 2 is sampled, which is local 0 in the second box, so the overlap is
// missed.
TEST(PixelOverlap, EdgeCases)
{
    // At a position of -0.5 a 4 x 4 mask's box is [0, 3) and the samples fall on pixels
    // 0 and 2; at whole positions the first sample falls on local 0 and is skipped.
    const OverlapCase cases[] = {
        {"boxes touching side by side", {kBlack4, {}, {0, 0}}, {kBlack4, {}, {4, 0}}, false},
        {"boxes touching one above the other", {kBlack4, {}, {0, 0}}, {kBlack4, {}, {0, 4}}, false},
        {"three columns deep", {kBlack4, {}, {0, 0}}, {kBlack4, {}, {1, 0}}, true},
        {"two columns deep at whole positions is missed",
         {kBlack4, {}, {0, 0}},
         {kBlack4, {}, {2, 0}},
         false},
        {"pivot placing the mask", {kBlack4, {2, 2}, {2, 2}}, {kBlack4, {1, 1}, {2, 1}}, true},
        {"solid only at odd offsets from the intersection",
         {kBlack4, {}, {-0.5f, -0.5f}},
         {{".#.#", "####", ".#.#", "####"}, {}, {-0.5f, -0.5f}},
         false},
        {"solid at an even offset",
         {kBlack4, {}, {-0.5f, -0.5f}},
         {{"....", "....", "..#.", "...."}, {}, {-0.5f, -0.5f}},
         true},
        {"sample on the left and top edges",
         {kBlack3, {}, {0, 0}},
         {kCornerOnly3, {}, {0, 0}},
         false},
        {"sample on the left edge",
         {kBlack3, {}, {0, -0.5f}},
         {kCornerOnly3, {}, {0, -0.5f}},
         false},
        {"sample on the top edge",
         {kBlack3, {}, {-0.5f, 0}},
         {kCornerOnly3, {}, {-0.5f, 0}},
         false},
        {"sample half a pixel inside",
         {kBlack3, {}, {-0.5f, -0.5f}},
         {kCornerOnly3, {}, {-0.5f, -0.5f}},
         true},
        {"boxes in negative coordinates",
         {kBlack4, {}, {-3.5f, -3.5f}},
         {kBlack4, {}, {-1.5f, -1.5f}},
         true},
        {"negative coordinates, the only sample on local 0",
         {kBlack4, {}, {-3.5f, -3.5f}},
         {kBlack4, {}, {-1.0f, -1.0f}},
         false},
    };
    for (const OverlapCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The bodies only borrow the masks, so these are named locals that live until both bodies
        // are gone.
        const CollisionMask maskA = Mask(c.a.mask);
        const CollisionMask maskB = Mask(c.b.mask);
        Body a(&maskA, c.a.pivot);
        Body b(&maskB, c.b.pivot);
        a.SetPosition(c.a.position);
        b.SetPosition(c.b.position);
        ExpectOverlap(a, b, c.expected);
        // The masks in this table are purely black and white. Black is solid and white is clear in
        // either role, so one expected value holds for both orders.
        ExpectOverlap(b, a, c.expected);
    }
}

// As the first mask a pixel is solid when its red is 0; as the second, when its green and blue are
// both 0. A single step away from 0 is enough to make it clear, as the rows with a 1 show, and
// alpha plays no part: transparent black is solid and transparent white is not.
TEST(PixelOverlap, FirstMaskReadsRedSecondReadsGreenAndBlue)
{
    struct Case
    {
        sf::Color color;
        bool solidAsFirst;
        bool solidAsSecond;
    };
    const Case cases[] = {
        {sf::Color::Black, true, true},         {sf::Color::White, false, false},
        {sf::Color::Red, false, true},          {sf::Color::Green, true, false},
        {sf::Color::Blue, true, false},         {sf::Color(0, 0, 0, 0), true, true},
        {sf::Color(1, 0, 0), false, true},      {sf::Color(0, 1, 0), true, false},
        {sf::Color(0, 0, 1, 255), true, false}, {sf::Color(255, 255, 255, 0), false, false},
    };
    // Masks of 2 x 2 at -0.5 have a box of one pixel, sampled once, on pixel (0, 0).
    const CollisionMask black = Filled(2, 2, sf::Color::Black);
    Body solid(&black, {});
    solid.SetPosition({-0.5f, -0.5f});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "colour " << c.color.toInteger());
        const CollisionMask mask = Filled(2, 2, c.color);
        Body coloured(&mask, {});
        coloured.SetPosition({-0.5f, -0.5f});
        EXPECT_EQ(PixelOverlap(&coloured, &solid), c.solidAsFirst);
        EXPECT_EQ(reference::PixelOverlap(&coloured, &solid), c.solidAsFirst);
        EXPECT_EQ(PixelOverlap(&solid, &coloured), c.solidAsSecond);
        EXPECT_EQ(reference::PixelOverlap(&solid, &coloured), c.solidAsSecond);
    }
}

TEST(PixelOverlap, MapWithoutMaskNeverOverlaps)
{
    const CollisionMask black = Filled(20, 20, sf::Color::Black);
    Body solid(&black, {});
    // The box runs from -5 to 14 on both axes, so it contains the unit squares at both places
    // tried below. A result of false can then come only from the missing mask.
    solid.SetPosition({-5.5f, -5.5f});
    Body unmade;
    // The cast names the borrowing constructor outright; the next body goes through the owning
    // one. Together with the default constructor that makes three ways to end up without a mask.
    Body borrowedNothing(static_cast<const CollisionMask*>(nullptr), {});
    Body ownedNothing(std::unique_ptr<CollisionMask>(), {});
    for (Body* empty : {&unmade, &borrowedNothing, &ownedNothing})
        for (sf::Vector2f at : {sf::Vector2f(0.0f, 0.0f), sf::Vector2f(2.5f, 3.5f)})
        {
            empty->SetPosition(at);
            ASSERT_LT(empty->GetBounds().left, solid.GetBounds().right);
            ExpectOverlap(*empty, solid, false);
            ExpectOverlap(solid, *empty, false);
        }
}

TEST(PixelOverlap, EntityWithoutCollisionMapNeverOverlaps)
{
    const CollisionMask black = Filled(20, 20, sf::Color::Black);
    Body solid(&black, {});
    solid.SetPosition({0.0f, 0.0f});
    Ghost ghost;
    EXPECT_FALSE(PixelOverlap(&ghost, &solid));
    EXPECT_FALSE(PixelOverlap(&solid, &ghost));
    // The same entity on both sides is allowed too, and still finds no map.
    EXPECT_FALSE(PixelOverlap(&ghost, &ghost));
}

TEST(PixelOverlap, FindsTheMapWhereverTheClassKeepsIt)
{
    const CollisionMask black = Filled(8, 8, sf::Color::Black);
    Body body(&black, {});
    MapFirstBody mapFirst(&black);
    LabelledBody labelled(&black);
    LabelledBody otherLabelled(&black);
    Ghost ghost;
    body.SetPosition({0.0f, 0.0f});
    // Three units apart, two 8 x 8 boxes share five columns and rows. That leaves samples beyond
    // the skipped local 0, so the pair is a hit. The labelled pair repeats this around 40, out of
    // reach of the first.
    mapFirst.SetPosition({3.0f, 3.0f});
    labelled.SetPosition({40.0f, 40.0f});
    otherLabelled.SetPosition({43.0f, 43.0f});
    // Held as Entity pointers, so the map has to be found without the static type telling where it
    // lies.
    const std::vector<Entity*> entities = {&body, &mapFirst, &labelled, &otherLabelled, &ghost};
    int hits = 0;
    // Twice: asking again gives the same answers.
    for (int round = 0; round < 2; ++round)
        for (Entity* a : entities)
            for (Entity* b : entities)
                if (a != b)
                {
                    const bool expected = reference::PixelOverlap(a, b);
                    EXPECT_EQ(PixelOverlap(a, b), expected);
                    hits += expected;
                }
    EXPECT_EQ(hits, 8); // body and mapFirst, the two labelled bodies, both orders, twice
}

TEST(PixelOverlap, LooksAtNoFlags)
{
    const CollisionMask black = Filled(8, 8, sf::Color::Black);
    // The flags that would rule out a collision change nothing here, so a caller that wants dead
    // or inactive entities left out has to check them itself.
    Body dead(&black, {}, EntityFlags::Dead | EntityFlags::NoCollide);
    Body inactive(&black, {}, EntityFlags::Static);
    dead.SetPosition({0.0f, 0.0f});
    inactive.SetPosition({3.0f, 3.0f});
    EXPECT_TRUE(PixelOverlap(&dead, &inactive));
    EXPECT_TRUE(PixelOverlap(&inactive, &dead));
}

TEST(PixelOverlap, SampleThatWouldReadPastTheImageIsNotSolid)
{
    // Near 2^23 a float steps by whole pixels: this 11-pixel mask gets a 12-pixel box, and
    // the box's last column falls on local 11, one past the image. All-black masks show
    // the read is skipped rather than run into the next row.
    const CollisionMask mask = Filled(11, 4, sf::Color::Black);
    const CollisionMask probeMask = Filled(4, 4, sf::Color::Black);
    Body wide(&mask, {0.625f, 0.0f});
    Body probe(&probeMask, {0.5f, 0.0f});
    // Less the pivot this is -8388611.625, which a float can only hold as -8388612. The right edge
    // would be exactly -8388600.625; it lies below 2^23, where halves still exist, and truncates
    // to -8388600. The box thus covers 12 columns. In the last one, -8388601, pivot minus position
    // has been rounded to 8388612 as well, which makes the local coordinate 11 instead of 10.625.
    wide.SetPosition({-8388611.0f, 0.5f});
    ASSERT_EQ(wide.GetBounds(), (Bounds{-8388612, 0, -8388600, 4}));

    // Leaves exactly one shared column, the one with local 11. The probe is solid there, so only
    // the bounds check on the wide mask can make the answer false.
    probe.SetPosition({-8388601.0f, 0.5f});
    ASSERT_EQ(probe.GetBounds().left, -8388601);
    ExpectOverlap(wide, probe, false);
    ExpectOverlap(probe, wide, false);

    // One pixel further in, the same column is inside the image.
    probe.SetPosition({-8388602.0f, 0.5f});
    // The shared columns now start at -8388602, which is local 10, the last column of the image.
    ExpectOverlap(wide, probe, true);
    ExpectOverlap(probe, wide, true);
}

// Shows that the reference computes the same local coordinate, to the last bit, as SFML does for a
// sprite with this origin and position. The other tests lean on the reference, so its rounding has
// to be exact.
TEST(PixelOverlapReference, LocalCoordinateIsTheSpriteInverseTransform)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-3000.0f, 3000.0f);
    std::uniform_int_distribution<int> steps(-4, 4);
    std::uniform_int_distribution<int> coordinate(-4000, 4000);
    // Gives a whole number or a float up to four steps beside it, where a rounding difference is
    // most likely to change the pixel that is hit. The counter runs towards 0 from either side: -3
    // means three steps down.
    auto nearWhole = [&](float v)
    {
        float near = std::round(v);
        for (int s = steps(random); s != 0; s += s > 0 ? -1 : 1)
            near = std::nextafter(near, s > 0 ? 1e9f : -1e9f);
        return near;
    };
    int differing = 0;
    for (int i = 0; i < 20000; ++i)
    {
        sf::Transformable sprite;
        const sf::Vector2f pivot(nearWhole(spread(random) / 30.0f), spread(random) / 30.0f);
        const sf::Vector2f position(nearWhole(spread(random)), spread(random));
        sprite.setOrigin(pivot);
        sprite.setPosition(position);
        const int x = coordinate(random);
        const int y = coordinate(random);
        const sf::Vector2f local = sprite.getInverseTransform().transformPoint(
            static_cast<float>(x), static_cast<float>(y));
        ASSERT_EQ(local.x, reference::Local(x, position.x, pivot.x)) << i;
        ASSERT_EQ(local.y, reference::Local(y, position.y, pivot.y)) << i;
        // Counts how often the plain formula gives another result than the sprite. If it never
        // did, the equality checks above could not tell the two orders of operation apart.
        differing += static_cast<float>(y) - position.y + pivot.y != local.y;
    }
    // The sprite's order of operations matters: it rounds differently from x - p + o.
    EXPECT_GT(differing, 0);
}

// Random pairs of masks and places, each checked against the reference in both orders.
class RandomPairs
{
public:
    RandomPairs()
    {
        // All masks are in place before any body is made. The bodies keep pointers into this
        // vector, and a later push_back could move its elements and leave those pointers dangling.
        for (int i = 0; i < 160; ++i)
            masks.push_back(RandomMask(Size(), Size()));
        for (const CollisionMask& mask : masks)
            for (int i = 0; i < 2; ++i)
                small.push_back(std::make_unique<Body>(&mask, RandomPivot(mask.Size())));
        deathZone = DeathZoneMask();
        large.push_back(std::make_unique<Body>(&deathZone, sf::Vector2f(0.0f, 0.0f)));
        large.push_back(std::make_unique<Body>(&deathZone, sf::Vector2f(960.5f, 540.25f)));
    }

    // Checks one random pair; a description of it if the implementations disagree.
    std::string CheckOne(int& hits)
    {
        // The full-size masks are drawn rarely, about three times in 200, and never against each
        // other. Both picks may name the same small body; the second placement then moves it and
        // it is compared with itself.
        Body& a = Pick(Chance(0.015) ? large : small);
        Body& b =
            Pick(Chance(0.015) && &a != large[0].get() && &a != large[1].get() ? large : small);
        PlacePair(a, b);
        for (auto [first, second] : {std::pair(&a, &b), std::pair(&b, &a)})
        {
            const bool expected = reference::PixelOverlap(first, second);
            // Counted for each order, so one pair adds up to 2.
            hits += expected;
            if (PixelOverlap(first, second) != expected)
                return Describe(*first, *second, expected);
        }
        return {};
    }

private:
    bool Chance(double p) { return std::bernoulli_distribution(p)(random); }
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    // Small masks are favoured, since edges and skipped samples weigh most there: about 37 in 100
    // sizes are 8 or less.
    unsigned Size() { return static_cast<unsigned>(Chance(0.3) ? Between(1, 8) : Between(1, 80)); }

    Body& Pick(const std::vector<std::unique_ptr<Body>>& bodies)
    {
        // Between includes both ends, hence the - 1; the list must not be empty.
        return *bodies[static_cast<std::size_t>(Between(0, static_cast<int>(bodies.size()) - 1))];
    }

    sf::Color PureColor()
    {
        static const sf::Color colors[] = {sf::Color::Black, sf::Color::White, sf::Color::Red,
                                           sf::Color::Green, sf::Color::Blue};
        // The five colours cover every combination of roles: black is solid in both, white in
        // neither, red only as the second mask, green and blue only as the first.
        sf::Color color = colors[Between(0, 4)];
        color.a = Chance(0.2) ? 0 : 255; // alpha never counts
        return color;
    }

    CollisionMask RandomMask(unsigned width, unsigned height)
    {
        sf::Image mask;
        mask.create(width, height, sf::Color::White);
        // Four textures: pixels scattered at a random density, a disc, an almost solid block, and
        // an almost empty sheet.
        const int kind = Between(0, 3);
        const double density = std::uniform_real_distribution<double>(0.02, 0.9)(random);
        const float rx = static_cast<float>(width) / 2.0f, ry = static_cast<float>(height) / 2.0f;
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = 0; x < width; ++x)
            {
                // Scales the pixel's centre to -1 to 1 across the mask, so the disc becomes an
                // ellipse when the sides differ. In a 4 x 4 mask the corner pixel is at (-0.75,
                // -0.75), whose squares add up to 1.125, so it falls outside; its neighbour at
                // (-0.25, -0.75) gives 0.625 and is inside.
                const float dx = (static_cast<float>(x) + 0.5f - rx) / rx,
                            dy = (static_cast<float>(y) + 0.5f - ry) / ry;
                const bool inDisc = dx * dx + dy * dy <= 1.0f;
                if (kind == 0 && Chance(density))
                    mask.setPixel(x, y, PureColor());
                else if (kind == 1 && inDisc)
                    mask.setPixel(x, y, Chance(0.1) ? PureColor() : sf::Color::Black);
                else if (kind == 2)
                    mask.setPixel(x, y, Chance(0.05) ? PureColor() : sf::Color::Black);
                else if (kind == 3 && Chance(0.03))
                    mask.setPixel(x, y, PureColor());
            }
        return CollisionMask(mask);
    }

    // A black border around a white floor with black and coloured blots on it.
    CollisionMask DeathZoneMask()
    {
        sf::Image mask;
        mask.create(1920, 1080, sf::Color::Black);
        for (unsigned y = 40; y < 1040; ++y)
            for (unsigned x = 40; x < 1880; ++x)
                mask.setPixel(x, y, sf::Color::White);
        for (int blot = 0; blot < 400; ++blot)
        {
            // A blot is 5 pixels wide, so starting at 1915 it ends on 1919, the last column; 1075
            // does the same for the rows. A white blot can cut a gap into the border.
            const unsigned x = static_cast<unsigned>(Between(0, 1915));
            const unsigned y = static_cast<unsigned>(Between(0, 1075));
            const sf::Color color = PureColor();
            for (unsigned dy = 0; dy < 5; ++dy)
                for (unsigned dx = 0; dx < 5; ++dx)
                    mask.setPixel(x + dx, y + dy, color);
        }
        return CollisionMask(mask);
    }

    // Whole, a few float steps from whole, in eighths, or anywhere in between.
    float Jitter(float whole)
    {
        switch (Between(0, 3))
        {
        case 0:
            return whole;
        case 1:
        {
            // Puts the value right beside a whole number, where truncation changes its result: one
            // step below 5 truncates to 4.
            float value = whole;
            const int steps = Between(-4, 4);
            for (int s = 0; s < std::abs(steps); ++s)
                value = std::nextafter(value, steps > 0 ? 1e30f : -1e30f);
            return value;
        }
        case 2:
            return whole + static_cast<float>(Between(0, 7)) / 8.0f;
        default:
            return whole + std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
        }
    }

    sf::Vector2f RandomPivot(sf::Vector2u size)
    {
        // Ranges from two units before the mask to one beyond its size, so pivots outside the
        // image occur as well; for an extent of 4 that is -2 to 5.
        auto along = [&](unsigned extent)
        { return Jitter(static_cast<float>(Between(-2, static_cast<int>(extent) + 1))); };
        return {along(size.x), along(size.y)};
    }

    // Mostly around the origin, where boxes reach into negative coordinates; sometimes
    // across the arena, and now and then far out where floats step by whole pixels.
    float Home()
    {
        const int where = Between(0, 99);
        if (where < 80)
            return static_cast<float>(Between(-120, 120));
        if (where < 94)
            return static_cast<float>(Between(0, 2000));
        // These are 2^22, 2^23 and 2^24. From there outwards floats step by a half, by 1 and by 2,
        // so adding a pivot or a size is rounded.
        const float far[] = {4194304.0f, 8388608.0f, 16777216.0f};
        return (Chance(0.5) ? -1.0f : 1.0f) * far[Between(0, 2)] +
               static_cast<float>(Between(-100, 100));
    }

    // Puts `a` somewhere and `b` so that their boxes mostly overlap.
    void PlacePair(Body& a, Body& b)
    {
        a.SetPosition({Jitter(Home()), Jitter(Home())});
        const sf::Vector2u sizeA = a.GetMask()->Size();
        const sf::Vector2u sizeB = b.GetMask()->Size();
        const CollisionMap::Bounds& box = a.GetBounds();
        auto near = [&](int begin, unsigned extentA, unsigned extentB, float pivot)
        {
            // Reaches from two units clear on one side to two units clear on the other. For
            // extents of 4 and 3 that is -5 to 6, which includes boxes that just touch or just
            // miss.
            const int offset =
                Between(-static_cast<int>(extentB) - 2, static_cast<int>(extentA) + 2);
            // SetPosition subtracts the pivot, so the rounded pivot is added first. The box of b
            // then starts near begin + offset.
            return Jitter(static_cast<float>(begin + offset) + std::round(pivot));
        };
        b.SetPosition({near(box.left, sizeA.x, sizeB.x, b.GetPivot().x),
                       near(box.top, sizeA.y, sizeB.y, b.GetPivot().y)});
    }

    static std::string Describe(const Body& first, const Body& second, bool expected)
    {
        std::ostringstream text;
        // Nine significant digits are enough to restore any float exactly, so a reported pair can
        // be rebuilt as a fixed case.
        text.precision(9);
        for (const Body* body : {&first, &second})
            text << "mask " << body->GetMask()->Size().x << "x" << body->GetMask()->Size().y
                 << " pivot " << body->GetPivot().x << "," << body->GetPivot().y << " at "
                 << body->GetMaskPosition().x << "," << body->GetMaskPosition().y << "; ";
        text << "reference says " << expected;
        return text.str();
    }

    // The fixed seed makes a failure repeat on every run with the same standard library. Each draw
    // shifts the ones after it, so adding one changes all later pairs.
    std::mt19937 random{20240611};
    std::vector<CollisionMask> masks;
    CollisionMask deathZone;
    // Declared after the masks, so the bodies are destroyed before what they borrow. Copying or
    // moving this object would leave them pointing at the old deathZone.
    std::vector<std::unique_ptr<Body>> small;
    std::vector<std::unique_ptr<Body>> large;
};

TEST(PixelOverlap, AgreesWithTheReferenceOnRandomPairs)
{
    constexpr int kPairs = 100000;
    RandomPairs pairs;
    int hits = 0;
    for (int i = 0; i < kPairs; ++i)
    {
        const std::string disagreement = pairs.CheckOne(hits);
        // Stops at the first disagreement, whose text gives the sizes, pivots and positions of
        // both bodies.
        ASSERT_TRUE(disagreement.empty()) << "pair " << i << ": " << disagreement;
    }
    // Both answers must be common, or the comparison proves little.
    EXPECT_GT(hits, kPairs / 5);
    // With two answers per pair there are 200000 in all, and between 20000 and 180000 must be
    // hits: each answer needs more than a tenth.
    EXPECT_LT(hits, 2 * kPairs - kPairs / 5);
}
} // namespace
