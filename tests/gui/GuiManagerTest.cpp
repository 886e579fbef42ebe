/*
 * Checks in what order a manager updates, draws and destroys the elements it owns, by filling it
 * with probes that write each call and their own end into a log. A test acts on the manager, then
 * compares what the log gained with the exact list it expects, so a missing call, an extra one and
 * a wrong order all fail. Taking the log empties it, so a comparison covers just the steps since
 * the previous one.
 */
#include "gui/GuiManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// An element that writes what happens to it into a shared log.
class Probe : public GuiElement
{
public:
    Probe(std::string probeName, Log& sharedLog, bool finishesInUpdate)
        : GuiElement({}), name(std::move(probeName)), log(sharedLog), finishes(finishesInUpdate)
    {
    }
    ~Probe() override { log.push_back(name + " gone"); }
    void Update(float) override
    {
        log.push_back(name + " update");
        // Keeps a done that a test set from outside; a plain assignment would clear it for probes
        // that do not finish by themselves.
        done = done || finishes;
    }
    void Draw(float) override { log.push_back(name + " draw"); }

private:
    std::string name;
    Log& log;
    bool finishes;
};

class GuiManagerTest : public ::testing::Test
{
protected:
    Probe* Add(const std::string& name, bool finishesInUpdate = false)
    {
        // The pointer does not own the probe: it dangles once the manager destroys the element.
        return static_cast<Probe*>(
            manager.Add(std::make_unique<Probe>(name, log, finishesInUpdate)));
    }
    // What the log gained since the last call.
    Log Taken()
    {
        Log taken;
        taken.swap(log);
        return taken;
    }

    // Stands before the manager because members are destroyed in reverse order: probes still held
    // at the end write into this log.
    Log log;
    GuiManager manager;
};

TEST_F(GuiManagerTest, UpdateDestroysFinishedElementsAndKeepsTheOthersInOrder)
{
    Add("a")->done = true;
    Add("b");
    Add("c")->done = true;
    Probe* d = Add("d");
    Add("e");

    manager.Update(16.0f);
    // a and c were done beforehand, so they get no update, and they go after the last update of
    // the others.
    EXPECT_EQ(Taken(), (Log{"b update", "d update", "e update", "a gone", "c gone"}));
    EXPECT_EQ(manager.size(), 3u);
    EXPECT_TRUE(manager.Holds(d));

    manager.Draw(16.0f);
    EXPECT_EQ(Taken(), (Log{"b draw", "d draw", "e draw"}));
}

TEST_F(GuiManagerTest, ElementFinishingInItsUpdateIsDrawnThatFrameAndGoneAtTheNext)
{
    Probe* flash = Add("flash", true);
    Add("text");

    manager.Update(16.0f);
    manager.Draw(16.0f);
    EXPECT_EQ(Taken(), (Log{"flash update", "text update", "flash draw", "text draw"}));
    EXPECT_TRUE(manager.Holds(flash));

    manager.Update(16.0f);
    EXPECT_EQ(Taken(), (Log{"text update", "flash gone"}));
    EXPECT_EQ(manager.size(), 1u);
}

TEST_F(GuiManagerTest, RemoveDestroysOnlyItsOwnElements)
{
    EXPECT_EQ(manager.Add(nullptr), nullptr);
    Add("a");
    Probe* b = Add("b");
    Add("c");
    Log othersLog;
    GuiManager other;
    GuiElement* foreign = other.Add(std::make_unique<Probe>("x", othersLog, false));

    manager.Remove(foreign);
    manager.Remove(nullptr);
    EXPECT_EQ(manager.size(), 3u);
    EXPECT_TRUE(other.Holds(foreign));
    EXPECT_FALSE(manager.Holds(foreign));

    manager.Remove(b);
    manager.Draw(16.0f);
    EXPECT_EQ(Taken(), (Log{"b gone", "a draw", "c draw"}));
    EXPECT_TRUE(othersLog.empty());
}

TEST_F(GuiManagerTest, ClearAndTheManagersEndDestroyEveryElement)
{
    Add("a");
    Add("b");
    manager.Clear();
    EXPECT_EQ(Taken(), (Log{"a gone", "b gone"}));
    EXPECT_EQ(manager.size(), 0u);

    // Outlives the block, so the probe's last entry can be read after its manager is gone.
    Log ownLog;
    {
        GuiManager shortLived;
        shortLived.Add(std::make_unique<Probe>("c", ownLog, false));
    }
    EXPECT_EQ(ownLog, (Log{"c gone"}));
}
} // namespace
