// The phone room in the start menu: P opens and closes it with its join card, and a phone
// on the room's page joins, takes its robot's colour and leaves like a mouse.
#include "bots/BotTeam.h"
#include "gui/JoinCard.h"
#include "gui/PlayerMark.h"
#include "match/GamePlay.h"
#include "match/PlayState.h"
#include "menu/PhoneCorner.h"
#include "menu/StartBox.h"
#include "menu/StartMeny.h"
#include "phones/PhoneClient.h"
#include "phones/PhoneRoom.h"
#include "players/RobotWorld.h"

#include <SFML/Window/Event.hpp>
#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace
{
// What the server's threads need to deliver: long enough for a busy machine, and every wait
// ends as soon as what it waits for happens.
constexpr auto Patience = 20s;

// The room comes before the input manager that reads its phones, and goes after it.
struct RoomFirst
{
    // A room on this machine's loopback only, on any port the system has free, serving a
    // page folder of its own, or one that is not there.
    explicit RoomFirst(bool withPage)
        : room(PhoneRoom::Settings{false, 0, "127.0.0.1"},
               withPage ? PageFolderIn(pages) : (pages.path / "missing").string())
    {
    }
    static std::string PageFolderIn(const TempFolder& folder)
    {
        folder.Write("Phone/index.html", "<!doctype html><title>Tinkerfell</title>\n");
        return (folder.path / "Phone").string();
    }
    TempFolder pages;
    PhoneRoom room;
};

class PhoneMenuTest : public RoomFirst, public RobotWorld
{
protected:
    // One mouse, as the game has at least one controller at start-up, and the phones.
    explicit PhoneMenuTest(bool pageFolder = true) : RoomFirst(pageFolder), RobotWorld(1)
    {
        testing::internal::CaptureStdout();
        content.LoadFont("ausprobe", SystemFont());
        content.LoadFont("tempFont", SystemFont());
        testing::internal::GetCapturedStdout();
        std::unique_ptr<MouseBackend> phones = room.MakeBackend();
        phoneSource = phones.get();
        input.AddSource(std::move(phones));
        testing::internal::CaptureStdout();
        input.Init();
        testing::internal::GetCapturedStdout();
    }

    void StartMenu(BotTeam* bots = nullptr)
    {
        menu = std::make_unique<StartMeny>(bots, nullptr, nullptr, nullptr,
                                           MenuPhones{&room, phoneSource});
        menu->Initialize(&manager, &window, &content, &input);
    }

    // Presses P in the menu; what the menu printed.
    std::string PressP()
    {
        sf::Event event;
        event.type = sf::Event::KeyPressed;
        event.key = sf::Event::KeyEvent{sf::Keyboard::P, false, false, false, false};
        testing::internal::CaptureStdout();
        menu->HandleEvent(event);
        return testing::internal::GetCapturedStdout();
    }

    void Frame()
    {
        testing::internal::CaptureStdout();
        menu->Update(10.0f);
        testing::internal::GetCapturedStdout();
    }

    // Runs frames until `done`; false when it never comes.
    bool FramesUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + Patience;
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
            {
                return false;
            }
            Frame();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    bool Shows(const std::string& notice) const
    {
        const std::vector<std::string> shown = menu->NoticesShown();
        return std::find(shown.begin(), shown.end(), notice) != shown.end();
    }

    Player* RobotNamed(const std::string& name) const
    {
        for (Player* robot : menu->JoinedPlayers())
        {
            if (robot->mouse && robot->mouse->name == name)
            {
                return robot;
            }
        }
        return nullptr;
    }

    static std::string PortOf(const std::string& address)
    {
        const std::size_t colon = address.rfind(':');
        return address.substr(colon + 1, address.size() - colon - 2); // without the last "/"
    }

    const MouseBackend* phoneSource = nullptr; // the input manager's
    std::unique_ptr<StartMeny> menu;
};

TEST_F(PhoneMenuTest, PShowsTheJoinCardOfTheOpenRoomAndTakesItAwayAgain)
{
    StartMenu();
    EXPECT_FALSE(room.IsOpen()) << "closed until asked for";
    EXPECT_EQ(menu->GetJoinCard(), nullptr);

    const std::string opened = PressP();
    EXPECT_EQ(opened, "Phones: join at " + room.JoinAddress() + "\n");
    ASSERT_TRUE(room.IsOpen()) << room.Problem();
    const JoinCard* card = menu->GetJoinCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->CodeShown(), "Code " + room.JoinCode());
    EXPECT_EQ(card->AddressShown(), room.Address());
    EXPECT_EQ(room.Address().rfind("http://127.0.0.1:", 0), 0u) << room.Address();
    // The QR code says the address with the join code in it.
    const PhoneRoom::QrCode qr = PhoneRoom::Encode(room.JoinAddress());
    ASSERT_EQ(card->Qr().Size(), qr.size);
    int unlike = 0;
    for (int row = 0; row < qr.size; ++row)
    {
        for (int column = 0; column < qr.size; ++column)
        {
            const bool dark = qr.dark[static_cast<std::size_t>(row * qr.size + column)];
            unlike += card->Qr().DarkAt(column, row) != dark;
        }
    }
    EXPECT_EQ(unlike, 0);

    EXPECT_EQ(PressP(), "");
    EXPECT_FALSE(room.IsOpen());
    EXPECT_EQ(menu->GetJoinCard(), nullptr);

    // Open again: the card has the code of this opening.
    const std::string again = PressP();
    EXPECT_EQ(again, "Phones: join at " + room.JoinAddress() + "\n");
    ASSERT_NE(menu->GetJoinCard(), nullptr);
    EXPECT_EQ(menu->GetJoinCard()->CodeShown(), "Code " + room.JoinCode());
}

TEST_F(PhoneMenuTest, AMenuAfterAMatchShowsTheCardOfTheRoomStillOpen)
{
    StartMenu();
    PressP();
    ASSERT_TRUE(room.IsOpen());
    const std::string code = room.JoinCode();
    menu.reset();
    StartMenu();
    ASSERT_NE(menu->GetJoinCard(), nullptr);
    EXPECT_EQ(menu->GetJoinCard()->CodeShown(), "Code " + code);
}

TEST_F(PhoneMenuTest, TheKeysLineNamesThePhoneKey)
{
    std::ostringstream problems;
    BotTeam bots(input, BotSettings::Read(IniFile(), problems), 3);
    StartMenu(&bots);
    ASSERT_NE(menu->GetBotHint(), nullptr);
    const std::string keys = menu->GetBotHint()->getString();
    EXPECT_NE(keys.find("P: phones"), std::string::npos) << keys;
    // The card stands clear of the keys' line, of the yard's robots and of the start box.
    const sf::FloatRect& card = JoinCard::Place;
    EXPECT_FALSE(card.intersects(menu->GetBotHint()->getGlobalBounds()));
    constexpr float RobotReach = 40.0f; // a robot's ring round its middle
    EXPECT_GT(card.left, StartMeny::FenceRight + RobotReach);
    const sf::Vector2f box = menu->GetStartBox()->position;
    EXPECT_FALSE(card.contains(box));
    menu.reset();
}

class PhoneMenuWithoutPage : public PhoneMenuTest
{
protected:
    PhoneMenuWithoutPage() : PhoneMenuTest(false) {}
};

TEST_F(PhoneMenuWithoutPage, ARoomThatCannotOpenSaysWhyOnScreenAndOnTheOutput)
{
    StartMenu();
    const std::string said = PressP();
    EXPECT_FALSE(room.IsOpen());
    ASSERT_FALSE(room.Problem().empty());
    EXPECT_EQ(said, room.Problem() + "\n");
    EXPECT_TRUE(Shows(room.Problem()));
    EXPECT_EQ(menu->GetJoinCard(), nullptr);
}

// A phone is a controller as a mouse is: named when it comes, joined by a sideways push,
// gone with its robot when the room closes. Its page shows the colour of its robot while the
// robot is in the yard.
TEST_F(PhoneMenuTest, APhoneJoinsTakesItsRobotsColourAndLeavesWhenTheRoomCloses)
{
    StartMenu();
    PressP();
    ASSERT_TRUE(room.IsOpen()) << room.Problem();
    PhoneClient phone(std::stoi(PortOf(room.Address())));
    ASSERT_TRUE(phone.Connected());

    phone.Say("join " + room.JoinCode() + " Anna");
    const std::string welcome = phone.Next().value_or("");
    ASSERT_EQ(welcome.rfind("welcome ", 0), 0u) << welcome;
    EXPECT_EQ(welcome.substr(welcome.rfind(' ', welcome.rfind(' ') - 1)), " 1 none") << welcome;
    ASSERT_TRUE(FramesUntil([this] { return Shows("Connected: Phone (Anna)"); }));
    EXPECT_EQ(RobotNamed("Phone (Anna)"), nullptr) << "a phone joins as a mouse does: sideways";

    phone.Say("s 1 12 0 0");
    ASSERT_TRUE(FramesUntil([this] { return RobotNamed("Phone (Anna)") != nullptr; }));
    const Player* robot = RobotNamed("Phone (Anna)");
    EXPECT_EQ(phone.Next(),
              "colour " + PhoneCorner::ColourName(PlayerMark::LookOf(robot->playerNumber).body));

    // Untouched for five seconds, the robot leaves the yard, and the phone shows no colour.
    for (int n = 0; n < 600 && RobotNamed("Phone (Anna)"); ++n)
    {
        Frame();
    }
    EXPECT_EQ(RobotNamed("Phone (Anna)"), nullptr);
    EXPECT_EQ(phone.Next(), "colour none");

    phone.Say("s 2 30 0 0");
    ASSERT_TRUE(FramesUntil([this] { return RobotNamed("Phone (Anna)") != nullptr; }));
    EXPECT_EQ(phone.Next().value_or("").rfind("colour #", 0), 0u);

    // After a match the yard is empty again: no phone has a robot there.
    menu.reset();
    StartMenu();
    EXPECT_EQ(phone.Next(), "colour none");
    phone.Say("s 3 45 0 0");
    ASSERT_TRUE(FramesUntil([this] { return RobotNamed("Phone (Anna)") != nullptr; }));
    EXPECT_EQ(phone.Next().value_or("").rfind("colour #", 0), 0u);

    PressP();
    EXPECT_FALSE(room.IsOpen());
    EXPECT_EQ(phone.Next(), "bye");
    ASSERT_TRUE(FramesUntil([this] { return RobotNamed("Phone (Anna)") == nullptr; }))
        << "the robot leaves as an unplugged mouse's does";
    EXPECT_TRUE(FramesUntil([this] { return Shows("Disconnected: Phone (Anna)"); }));
}

// Unplugged in the middle of a match, a mouse's robot stays in play, still, and the screen
// names the mouse; a phone that drops out lets go of its buttons at once, and when it is
// gone for good (here: the room closes) its robot does the same as the mouse's.
TEST_F(PhoneMenuTest, APhoneGoneInTheMiddleOfAMatchLeavesItsRobotAsAnUnpluggedMouseDoes)
{
    folder.Write("Config/Gameplay.ini", "[Level1]\nStartTime = 100\nplayerSpawnX = 900\n"
                                        "playerSpawnY = 500\nFieldMiddleX = 960\n"
                                        "FieldMiddleY = 540\n");
    manager.SetStartState([] { return std::make_unique<StartMeny>(); });
    testing::internal::CaptureStdout();
    ASSERT_TRUE(PhoneCorner::Open(room, std::cout));
    testing::internal::GetCapturedStdout();
    auto phone = std::make_unique<PhoneClient>(std::stoi(PortOf(room.Address())));
    phone->Say("join " + room.JoinCode() + " Anna");
    ASSERT_EQ(phone->Next().value_or("").rfind("welcome ", 0), 0u);
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (input.GetMouseCount() < 2 && std::chrono::steady_clock::now() < deadline)
    {
        testing::internal::CaptureStdout();
        input.Update();
        testing::internal::GetCapturedStdout();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(input.GetMouseCount(), 2);
    MouseState* hand = input.GetMouse(1);
    ASSERT_EQ(hand->name, "Phone (Anna)");

    // Green steers with the mouse, Two with the phone.
    std::vector<std::unique_ptr<Player>> menuRobots;
    menuRobots.push_back(Robot(0));
    menuRobots.push_back(Robot(2));
    menuRobots[0]->mouse = input.GetMouse(0);
    menuRobots[1]->mouse = hand;
    PlayState match({menuRobots[0].get(), menuRobots[1].get()});
    match.Initialize(&manager, &window, &content, &input);
    const auto frames = [&match](const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + Patience;
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            testing::internal::CaptureStdout();
            match.Update(10.0f);
            testing::internal::GetCapturedStdout();
            std::this_thread::sleep_for(1ms);
        }
        return done();
    };
    ASSERT_TRUE(frames(
        [&match] {
            return match.Phase() == MatchPhase::Playing && !match.GetGamePlay()->countdownRunning;
        }));
    const std::vector<Player*> inPlay = match.GetGamePlay()->Players();
    ASSERT_EQ(inPlay.size(), 2u);

    kit->Queue(MouseEventKind::Disconnect, 0);
    ASSERT_TRUE(frames([&match] { return !match.NoticesShown().empty(); }));
    EXPECT_EQ(match.NoticesShown(), std::vector<std::string>{"Disconnected: mouse 0"});
    EXPECT_EQ(match.GetGamePlay()->Players(), inPlay);
    EXPECT_TRUE(inPlay[0]->Has(EntityFlags::Active)) << "the mouse's robot stays in play";

    phone->Say("s 1 0 0 2");
    ASSERT_TRUE(frames([hand] { return hand->right; })) << "the phone holds its charge";
    phone.reset();
    ASSERT_TRUE(frames([hand] { return !hand->right; })) << "a phone gone lets go at once";
    EXPECT_TRUE(hand->connected) << "and may come back for a while";

    room.Close();
    ASSERT_TRUE(frames([hand] { return !hand->connected; }));
    EXPECT_TRUE(frames(
        [&match]
        {
            const std::vector<std::string> shown = match.NoticesShown();
            return std::find(shown.begin(), shown.end(), "Disconnected: Phone (Anna)") !=
                   shown.end();
        }));
    EXPECT_EQ(match.GetGamePlay()->Players(), inPlay);
    EXPECT_TRUE(inPlay[1]->Has(EntityFlags::Active)) << "the phone's robot stays in play too";
    match.Shutdown();
}

TEST(PhoneColours, AreWrittenAsAPageTakesThem)
{
    EXPECT_EQ(PhoneCorner::ColourName(sf::Color(0, 0, 0)), "#000000");
    EXPECT_EQ(PhoneCorner::ColourName(sf::Color(255, 128, 9)), "#ff8009");
    EXPECT_EQ(PhoneCorner::ColourName(sf::Color(18, 52, 86, 0)), "#123456");
}
} // namespace
