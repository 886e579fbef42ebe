/*
 * Runs an EntityManager over probe entities that append each call they get to one shared log, then
 * checks what was logged and in which order. A test adds probes through the fixture, hooks a
 * lambda into one where something has to change in the middle of a step, runs Update, Draw or
 * EndStep, and compares the log or the names in the manager's list. The probes keep a reference to
 * the log, so it must outlive the manager that owns them.
 */
#include "world/EntityManager.h"

#include "world/CollisionMap.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// A solid 4 x 4 mask: probes whose boxes meet touch.
const CollisionMask& SolidMask()
{
    // Built on the first call and kept for the whole run, since each probe holds the mask by
    // address.
    static const CollisionMask mask = []
    {
        sf::Image image;
        image.create(4, 4, sf::Color::Black);
        return CollisionMask(image);
    }();
    return mask;
}

// An entity that writes down what the manager does with it.
class Probe : public Entity, public CollisionMap
{
public:
    // The pivot (2, 2) is the middle of the 4 x 4 mask, so a probe at (10, 10) spans 8 to 12 on
    // both axes and overlaps one at (11, 10).
    Probe(std::string probeName, Log& sharedLog, sf::Vector2f at, std::uint32_t startFlags)
        : Entity(at, startFlags, nullptr), CollisionMap(&SolidMask(), sf::Vector2f(2, 2)),
          name(std::move(probeName)), log(sharedLog)
    {
        SetCollisionMap(this);
        SetPosition(at);
    }
    ~Probe() override { log.push_back(name + ".destroyed"); }

    void Update(float) override
    {
        log.push_back(name + ".Update");
        if (onUpdate)
        {
            onUpdate(*this);
        }
    }
    void Draw(float) override { log.push_back(name + ".Draw"); }
    void OnCollision(Entity* other) override
    {
        // The cast holds because the tests add nothing but probes. One touch leaves two entries,
        // one from each side.
        log.push_back(name + ".hits." + static_cast<Probe*>(other)->name);
        if (onCollision)
        {
            // The hook runs after the entry is written, so the hit stays logged whatever the hook
            // does to the flags.
            onCollision(*this);
        }
    }

    std::string name;
    Log& log;
    std::function<void(Probe&)> onUpdate;
    std::function<void(Probe&)> onCollision;
};

constexpr std::uint32_t Touchable = EntityFlags::Collides | EntityFlags::Active;

class EntityManagerStep : public ::testing::Test
{
protected:
    Probe& Add(const std::string& name, sf::Vector2f at, std::uint32_t flags = Touchable)
    {
        // The manager takes ownership. The returned reference is good only until the manager
        // destroys the probe, on Clear or once it is Dead.
        return static_cast<Probe&>(
            *manager.AddEntity(std::make_unique<Probe>(name, log, at, flags)));
    }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (Entity* entity : manager.GetEntities())
        {
            names.push_back(static_cast<Probe*>(entity)->name);
        }
        return names;
    }
    void EndSteps(int times)
    {
        for (int i = 0; i < times; ++i)
        {
            manager.EndStep();
        }
    }

    // Declared before the manager: members are destroyed in reverse order, so the probes can still
    // log their end when the fixture goes.
    Log log;
    EntityManager manager{nullptr};
    float dt = 10.0f;
};

TEST_F(EntityManagerStep, EachPairIsTestedOnceRightAfterTheEarlierOneMoved)
{
    Add("a", {10, 10});
    Add("b", {11, 10});
    Add("far", {500, 500});
    manager.Update(dt);
    // The hits stand between the two updates: a's turn tests the pair, and b's turn does not test
    // it again.
    EXPECT_EQ(log, (Log{"a.Update", "a.hits.b", "b.hits.a", "b.Update", "far.Update"}));
}

TEST_F(EntityManagerStep, PairsAreTestedWhereTheEarlierOneMovedTo)
{
    struct Case
    {
        const char* what;
        sf::Vector2f from, to;
        bool hits;
    };
    const Case cases[] = {
        {"moves onto the other", {100, 100}, {10, 10}, true},
        {"moves off the other", {10, 10}, {100, 100}, false},
        {"stays on the other", {11, 10}, {11, 10}, true},
    };
    for (const Case& c : cases)
    {
        log.clear();
        // Destroying the last round's probes writes to the log just emptied, so the check below
        // searches for one entry instead of comparing the whole log.
        manager.Clear();
        Probe& mover = Add("mover", c.from);
        Add("b", {10, 10});
        // The target is copied into the hook, because the probe outlives this round and, after the
        // last one, the table of cases too.
        mover.onUpdate = [to = c.to](Probe& self)
        {
            // The entity's position and the one set through SetPosition are updated separately, so
            // a move has to change both.
            self.position = to;
            self.SetPosition(to);
        };
        manager.Update(dt);
        const bool hit = std::find(log.begin(), log.end(), "mover.hits.b") != log.end();
        EXPECT_EQ(hit, c.hits) << c.what;
    }
}

TEST_F(EntityManagerStep, FlagsDecideWhichPairsAreTested)
{
    using namespace EntityFlags;
    struct Case
    {
        const char* what;
        std::uint32_t first, second;
        bool tested;
    };
    const std::vector<Case> cases = {
        {"both collide", Touchable, Touchable, true},
        {"second inactive", Touchable, Collides, false},
        {"first lacks Collides", Active, Touchable, false},
        {"second lacks Collides", Touchable, Active, false},
        {"first NoCollide", Touchable | NoCollide, Touchable, false},
        {"second NoCollide", Touchable, Touchable | NoCollide, false},
        {"both Static", Touchable | Static, Touchable | Static, false},
        {"one Static", Touchable | Static, Touchable, true},
        {"second Dead, still listed until the walk ends", Touchable, Touchable | Dead, true},
    };
    for (const Case& c : cases)
    {
        log.clear();
        manager.Clear();
        // Both probes stand on the same spot, so only the flags can keep them apart. Either side
        // can rule the pair out, except with Static, which both must carry.
        Add("a", {10, 10}, c.first);
        Add("b", {10, 10}, c.second);
        manager.Update(dt);
        const bool tested = std::find(log.begin(), log.end(), "a.hits.b") != log.end();
        EXPECT_EQ(tested, c.tested) << c.what;
    }
}

TEST_F(EntityManagerStep, NoCollideIsReadOnceBeforeThePairs)
{
    Probe& a = Add("a", {10, 10});
    Add("b", {10, 10});
    Add("c", {10, 10});
    // Dying in the first collision does not spare the entity its remaining pairs.
    a.onCollision = [](Probe& self) { self.flags |= EntityFlags::NoCollide; };
    manager.Update(dt);
    EXPECT_NE(std::find(log.begin(), log.end(), "a.hits.c"), log.end());
}

TEST_F(EntityManagerStep, AdditionsDuringTheStepWaitForTheNextOne)
{
    Probe& a = Add("a", {10, 10});
    Add("b", {10, 10});
    a.onCollision = [this](Probe&)
    {
        // Only the first hit adds a spark: in the second Update a touches b again, but the list
        // then holds three.
        if (manager.GetEntities().size() == 2)
        {
            Add("spark", {0, 0});
        }
    };
    manager.Update(dt);
    EXPECT_EQ(log, (Log{"a.Update", "a.hits.b", "b.hits.a", "b.Update"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "spark"}));

    // The newcomer sits at the end, drawn last, until the list is next sorted.
    log.clear();
    manager.Draw(dt);
    EXPECT_EQ(log, (Log{"a.Draw", "b.Draw", "spark.Draw"}));
    log.clear();
    manager.Update(dt);
    EXPECT_EQ(log.front(), "a.Update");
    EXPECT_NE(std::find(log.begin(), log.end(), "spark.Update"), log.end());
}

TEST_F(EntityManagerStep, InactiveEntitiesAreLeftAloneButKept)
{
    Add("a", {10, 10});
    Add("idle", {10, 5}, EntityFlags::Collides);
    manager.Update(dt);
    // Sixteen steps bring the list to its sort, which puts idle at height 5 before a at height 10.
    for (int step = 0; step < 16; ++step)
    {
        manager.Draw(dt);
        manager.EndStep();
    }
    EXPECT_EQ(std::count(log.begin(), log.end(), "idle.Update"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "idle.Draw"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "a.hits.idle"), 0);
    // Sorted all the same (it stands higher on the screen) and still counted.
    EXPECT_EQ(Names(), (std::vector<std::string>{"idle", "a"}));

    manager.drawInactive = true;
    log.clear();
    manager.Draw(dt);
    EXPECT_EQ(log, (Log{"idle.Draw", "a.Draw"}));
}

TEST_F(EntityManagerStep, DeadEntitiesAreDestroyedAtTheNextStep)
{
    Probe& bullet = Add("bullet", {10, 10});
    Add("wall", {10, 10});
    bullet.onCollision = [](Probe& self)
    {
        self.flags |= EntityFlags::Dead | EntityFlags::NoCollide;
        self.Deactivate();
    };
    manager.Update(dt);
    // The first Update only marks the bullet, which stays listed. The second destroys it, and the
    // `bullet` reference must not be used after that.
    EXPECT_EQ(Names(), (std::vector<std::string>{"bullet", "wall"}));
    manager.Update(dt);
    EXPECT_EQ(Names(), (std::vector<std::string>{"wall"}));
    EXPECT_NE(std::find(log.begin(), log.end(), "bullet.destroyed"), log.end());
}

// The list's order is the order of the updates and touches too: it changes with the steps,
// never with how often the arena is drawn.
TEST_F(EntityManagerStep, SortsIntoDrawOrderAfterEverySixteenthStepHoweverOftenItIsDrawn)
{
    Add("low", {0, 300});
    Add("high", {0, 100});
    // Forty draws are well past sixteen, so if draws counted, the list would already be sorted at
    // the check after 15 steps.
    for (int draw = 0; draw < 40; ++draw)
    {
        manager.Draw(dt);
    }
    EndSteps(15);
    EXPECT_EQ(Names(), (std::vector<std::string>{"low", "high"}));
    EndSteps(1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"high", "low"}));
    log.clear();
    manager.Draw(dt);
    manager.Update(dt);
    EXPECT_EQ(log.front(), "high.Draw");
    EXPECT_TRUE(std::find(log.begin(), log.end(), "high.Update") <
                std::find(log.begin(), log.end(), "low.Update"))
        << "updated in the new order";
}

TEST_F(EntityManagerStep, ClearAndDestructionDestroyEverything)
{
    Add("a", {0, 0});
    Add("b", {0, 0});
    manager.Clear();
    EXPECT_TRUE(manager.GetEntities().empty());
    EXPECT_EQ(log, (Log{"a.destroyed", "b.destroyed"}));
    {
        // Here nothing calls Clear: the end of the scope destroys the manager, and its probe with
        // it.
        EntityManager other(nullptr);
        other.AddEntity(std::make_unique<Probe>("c", log, sf::Vector2f(), 0));
    }
    EXPECT_EQ(log.back(), "c.destroyed");
}

TEST(EntityDrawOrder, LayersBeforeHeight)
{
    using namespace EntityFlags;
    Log log;
    // The probe is built straight into the caller's variable. A copy would not do, since the
    // constructor registers the probe's own address as its collision map.
    const auto make = [&log](std::uint32_t flags, float y)
    { return Probe("p", log, sf::Vector2f(0, y), flags); };
    struct Case
    {
        const char* what;
        std::uint32_t a;
        float ay;
        std::uint32_t b;
        float by;
        bool before;
    };
    // Low goes before High at any height, and Underlay before plain; otherwise the smaller y goes
    // first. Equal heights give false, as a strict order needs.
    const std::vector<Case> cases = {
        {"Low wall under a High bullet higher up", Low, 900, High, 100, true},
        {"High bullet over a Low wall lower down", High, 100, Low, 900, false},
        {"Underlay beneath plain", Underlay, 900, 0, 100, true},
        {"plain over Underlay", 0, 100, Underlay, 900, false},
        {"Low wall and plain robot by height", Low, 100, 0, 500, true},
        {"Low wall lower than plain robot", Low, 500, 0, 100, false},
        {"same height", 0, 100, 0, 100, false},
        {"Low and High outrank Underlay", Low | Underlay, 100, High, 100, true},
    };
    for (const Case& c : cases)
    {
        const Probe a = make(c.a, c.ay);
        const Probe b = make(c.b, c.by);
        EXPECT_EQ(EntityManager::DrawsBefore(a, b), c.before) << c.what;
    }
}

TEST_F(EntityManagerStep, SortCopesWithAnInconsistentOrder)
{
    using namespace EntityFlags;
    // Low before High, High above plain by height, plain before Low by height: a cycle.
    for (int i = 0; i < 40; ++i)
    {
        // For example, e3 (Low, y 19) goes before e10 (High, y 2) by layer, e10 before e2 (plain,
        // y 5) by height, and e2 before e3 by height.
        const std::uint32_t layers[] = {Low, High, 0};
        const std::uint32_t layer = layers[i % 3];
        Add("e" + std::to_string(i), {0, static_cast<float>((i * 37) % 23)}, Active | layer);
    }
    EndSteps(16);
    std::vector<std::string> names = Names();
    // No order can satisfy a cycle, so the test asks only that the sort loses and doubles nothing.
    // Sorting the names first puts equal ones side by side, where unique finds them.
    EXPECT_EQ(names.size(), 40u);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}
} // namespace
