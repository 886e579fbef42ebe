// A phone's browser as a controller of the built game: headless chromium on the phones' page,
// touched as a phone is, beside a virtual X mouse on an X server of the test's own. The phone
// finds the game by the QR code on the menu, joins with the code in it, rolls its robot onto
// the start box, fires in the match, loses its connection and comes back to the same robot,
// and is told when the room closes.
#include "replay/ControllerTrackReader.h"
#include "replay/ReplayReader.h"
#include "support/GameProcess.h"
#include "support/PictureColours.h"
#include "support/PrivateXServer.h"
#include "support/TempFolder.h"
#include "support/VirtualMice.h"
#include "support/WebDriver.h"
#include "support/XDisplay.h"
#include "support/YardSteering.h"

#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <thread>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace
{
constexpr auto PagePatience = 20s;
constexpr unsigned long PKeysym = 0x70;
// The game's turret fires on a motion longer than this within one step.
constexpr double ShootThreshold = 30.0;

// What a shell command printed on its standard output.
std::string CommandOutput(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
    {
        return output;
    }
    char buffer[4096];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    {
        output.append(buffer, got);
    }
    pclose(pipe);
    return output;
}

// The rest of the line after `start` in `text`; empty when there is none yet.
std::string LineAfter(const std::string& text, const std::string& start)
{
    const std::size_t at = text.find(start);
    const std::size_t end = at == std::string::npos ? at : text.find('\n', at);
    return end == std::string::npos ? "" : text.substr(at + start.size(), end - at - start.size());
}

std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

// Whether the match's start count-down digit is drawn, at (960, 630) of the view.
bool CountdownShown(const sf::Image& picture)
{
    const float scale = static_cast<float>(picture.getSize().x) / 1920.0f;
    int count = 0;
    for (float y = 630.0f; y < 740.0f; y += 1.0f / scale)
    {
        for (float x = 950.0f; x < 1060.0f; x += 1.0f / scale)
        {
            const auto px = static_cast<unsigned>(x * scale);
            const auto py = static_cast<unsigned>(y * scale);
            count += NearColour(picture.getPixel(px, py), sf::Color(0, 0, 230), 25) ? 1 : 0;
        }
    }
    return count > 20;
}

void Keep(const sf::Image& picture, const std::string& name)
{
    fs::create_directories(TF_SCREENSHOT_DIR);
    picture.saveToFile(std::string(TF_SCREENSHOT_DIR) + "/" + name);
}

class PhoneBrowser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WebDriver::Installed()) << "chromium and chromium-driver are not installed";
        ASSERT_TRUE(server.Running());
        ASSERT_TRUE(mouse.Ready());
        MakeGameFolder(folder.path, "[Window]\nScreenWidth=1280\nScreenHeight=720\nFullscreen=0\n");
        folder.Write("Config/MouseKit.ini", "[MouseKit]\nBackend = xinput2\nVirtualDevices = 1\n");
        fs::copy(fs::path(TF_GAME_DIR) / "Phone", folder.path / "Phone",
                 fs::copy_options::recursive);
    }

    // True once the page's script says so, asked every 100 ms.
    bool PageShows(const std::string& script)
    {
        return WaitFor([&] { return phone->Run(script).Boolean(); }, PagePatience);
    }

    bool PadShown()
    {
        return PageShows("return !document.getElementById('pad-screen').hidden && "
                         "document.getElementById('pad-message').hidden");
    }

    // Drags a finger over the phone's pad by `dx`, `dy` CSS pixels (counts, at sensitivity 1),
    // in short strokes from the pad's middle that stay on the screen, a few pixels a
    // message so none is capped.
    bool Drag(int dx, int dy)
    {
        const WebDriver::Point middle = pad.Middle();
        constexpr int LongestStroke = 90;
        constexpr int PixelsAPoint = 6;
        while (dx != 0 || dy != 0)
        {
            const int sx = std::clamp(dx, -LongestStroke, LongestStroke);
            const int sy = std::clamp(dy, -LongestStroke, LongestStroke);
            const int points = std::max(1, std::max(std::abs(sx), std::abs(sy)) / PixelsAPoint);
            WebDriver::Stroke stroke;
            stroke.points.push_back(middle);
            for (int i = 1; i <= points; ++i)
            {
                stroke.points.push_back({middle.x + sx * i / points, middle.y + sy * i / points});
            }
            stroke.duration = std::chrono::milliseconds(20 * points);
            if (!phone->Touch({stroke}))
            {
                return false;
            }
            dx -= sx;
            dy -= sy;
        }
        return true;
    }

    // A quick swipe up and to the right on the phone's swipe side.
    bool Swipe()
    {
        const WebDriver::Point from = swipeArea.Middle();
        return phone->Touch(
            {{{from, {from.x + 30, from.y - 30}, {from.x + 60, from.y - 60}}, 60ms}});
    }

    bool Press(const std::string& button, std::chrono::milliseconds hold)
    {
        const std::string element = phone->Find(button);
        return !element.empty() && phone->Touch({{{phone->Bounds(element).Middle()}, hold}});
    }

    // A count up or down from the mouse and the phone, turn about: keeps both robots in the
    // yard (a robot whose controller is still for 5 s leaves), too little to move them.
    void Wiggle()
    {
        wiggle = -wiggle;
        mouse.Move(0, 0, wiggle);
        const WebDriver::Point middle = pad.Middle();
        phone->Touch({{{middle, {middle.x, middle.y + wiggle}}, 20ms}});
    }

    // The phone steers, tapping its fold button; the mouse and the phone keep their robots
    // awake.
    YardSteering Yard()
    {
        return YardSteering(x11, window,
                            {[this] { Wiggle(); }, [this](int dx, int dy) { return Drag(dx, dy); },
                             [this] { return Press("#fold", 150ms); }});
    }

    PrivateXServer server;
    VirtualMice mouse{1};
    TempFolder folder;
    XDisplay x11;
    WindowId window = 0;
    std::unique_ptr<WebDriver> phone;
    WebDriver::Rect pad;
    WebDriver::Rect swipeArea;
    int wiggle = 1;
};

TEST_F(PhoneBrowser, JoinsByTheQrCodePlaysAMatchComesBackAndHearsTheRoomClose)
{
    GameProcess game(InGameFolder(folder.path, {"--phones"}));
    window = x11.WaitForWindow("Tinkerfell", Patience);
    ASSERT_NE(window, 0u) << game.Output();
    ASSERT_TRUE(x11.ShowsMenu(window, Patience));
    const std::string joinLine = "Phones: join at ";
    ASSERT_TRUE(WaitFor([&] { return !LineAfter(game.Output(), joinLine).empty(); }, Patience))
        << game.Output();
    const std::string joinAddress = LineAfter(game.Output(), joinLine);
    const std::size_t codeAt = joinAddress.find("?code=");
    ASSERT_NE(codeAt, std::string::npos) << joinAddress;
    const std::string page = joinAddress.substr(0, codeAt);
    const std::string code = joinAddress.substr(codeAt + 6);
    ASSERT_EQ(code.size(), 4u) << joinAddress;

    // The QR code on the menu says the address the game printed.
    sf::Image menu;
    ASSERT_TRUE(WaitFor([&] { return x11.Capture(window, menu); }, Patience));
    Keep(menu, "phones-menu-join-card.png");
    const std::string decoded = CommandOutput(
        "zbarimg --raw -q '" + std::string(TF_SCREENSHOT_DIR) + "/phones-menu-join-card.png'");
    EXPECT_EQ(decoded, joinAddress + "\n");

    phone = std::make_unique<WebDriver>();
    ASSERT_TRUE(phone->Ready()) << phone->Problem();
    // The test's hand on the page's connections, to cut them as a lost network would.
    ASSERT_TRUE(phone->RunBeforeEveryPage(
        "window.openedSockets = []; const Socket = window.WebSocket;"
        "window.WebSocket = class extends Socket {"
        "  constructor(...how) { super(...how); window.openedSockets.push(this); } };"))
        << phone->Problem();

    // A wrong code is refused in words the player understands.
    const std::string wrong = code == "0000" ? "1111" : "0000";
    ASSERT_TRUE(phone->Navigate(page + "?code=" + wrong)) << phone->Problem();
    ASSERT_TRUE(phone->Click(phone->Find("#join"))) << phone->Problem();
    EXPECT_TRUE(WaitFor(
        [&] {
            return phone->Text(phone->Find("#join-message")) ==
                   "Wrong code — look at the game's screen";
        },
        PagePatience));
    EXPECT_EQ(game.Output().find("Connected: "), std::string::npos) << game.Output();

    // The QR code's address fills in the code: the player types a name and joins.
    ASSERT_TRUE(phone->Navigate(joinAddress)) << phone->Problem();
    EXPECT_EQ(phone->Run("return document.getElementById('code').value").Text(), code);
    phone->Screenshot(std::string(TF_SCREENSHOT_DIR) + "/phone-join.png");
    ASSERT_TRUE(phone->Type(phone->Find("#name"), "Anna"));
    ASSERT_TRUE(phone->Click(phone->Find("#join")));
    std::smatch connected;
    ASSERT_TRUE(WaitFor(
        [&]
        {
            return std::regex_search(game.Output(), connected,
                                     std::regex("\nConnected: ([0-9]+): Phone \\(Anna\\)\n"));
        },
        Patience))
        << game.Output();
    const int controller = std::stoi(connected[1]);
    ASSERT_TRUE(PadShown());
    EXPECT_EQ(phone->Text(phone->Find("#pad-hint")), "Roll sideways to join");
    pad = phone->Bounds(phone->Find("#drag"));
    swipeArea = phone->Bounds(phone->Find("#swipe"));

    // A sideways drag brings the phone's robot, Green; the phone takes its colour.
    YardSteering yard = Yard();
    ASSERT_TRUE(Drag(12, 0)) << phone->Problem();
    ASSERT_TRUE(yard.RestingRobot(Green)) << "the phone brought no robot";
    EXPECT_TRUE(PageShows("return document.getElementById('pad-screen').dataset.colour === "
                          "'#48f104'"));
    phone->Screenshot(std::string(TF_SCREENSHOT_DIR) + "/phone-controller.png");
    mouse.Move(0, 10, 0);
    ASSERT_TRUE(yard.RestingRobot(Blue)) << "the mouse brought no robot";
    ASSERT_TRUE(yard.SteerOntoTheBox(Green, game))
        << "the phone's robot never reached the start box";
    ASSERT_TRUE(yard.MatchStarts(game)) << "the match never started: " << game.Output();

    // Once the match's count-down is over the robot folds into a turret, which one flick
    // arms and the next fires: it turns where the flicks point, and stays where it stands.
    sf::Image match;
    ASSERT_TRUE(
        WaitFor([&] { return x11.Capture(window, match) && CountdownShown(match); }, Patience));
    ASSERT_TRUE(
        WaitFor([&] { return x11.Capture(window, match) && !CountdownShown(match); }, Patience));
    ASSERT_TRUE(Press("#fold", 100ms)) << phone->Problem();
    const std::optional<sf::Vector2f> turret = yard.RestingRobot(Green);
    ASSERT_TRUE(turret);
    ASSERT_TRUE(Swipe()) << phone->Problem();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(Swipe()) << phone->Problem();
    std::this_thread::sleep_for(60ms);
    EXPECT_TRUE(x11.Capture(window, match));
    Keep(match, "phones-match.png");
    const std::optional<sf::Vector2f> fired = yard.RestingRobot(Green);
    ASSERT_TRUE(fired);
    EXPECT_LT(Length(*fired - *turret), 3.0f);
    // A fast drag of 90 px in one move is one message of 20 counts: a drag never fires.
    const WebDriver::Point middle = pad.Middle();
    ASSERT_TRUE(phone->Touch({{{middle, {middle.x + 90, middle.y}}, 0ms}})) << phone->Problem();
    std::this_thread::sleep_for(300ms);

    // The connection drops: the page says so, comes back with its ticket to the same robot
    // and goes on steering it; no new controller comes.
    phone->Run("window.openedSockets.forEach(s => s.close())");
    EXPECT_TRUE(PageShows("return document.querySelector('#pad-message p').textContent === "
                          "'connection lost — reconnecting' && "
                          "!document.getElementById('pad-message').hidden"));
    phone->Screenshot(std::string(TF_SCREENSHOT_DIR) + "/phone-reconnecting.png");
    EXPECT_TRUE(PadShown());
    ASSERT_TRUE(Swipe()) << phone->Problem();
    // A reload within the grace time comes back too.
    ASSERT_TRUE(phone->Navigate(page));
    EXPECT_TRUE(PadShown());
    ASSERT_TRUE(Swipe()) << phone->Problem();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(Count(game.Output(), "Connected: "), 1u) << game.Output();

    // Blue rolls into the void and the phone's robot wins; back in the menu the room closes
    // and the phone hears it.
    ASSERT_TRUE(WaitFor(
        [&]
        {
            mouse.Move(0, 0, -100);
            return x11.ShowsMenu(window, 50ms);
        },
        Patience))
        << game.Output();
    x11.TapKey(window, PKeysym);
    EXPECT_TRUE(PageShows("return document.getElementById('join-message').textContent === "
                          "'The game closed its phone room'"));
    phone->Screenshot(std::string(TF_SCREENSHOT_DIR) + "/phone-room-closed.png");
    x11.TapKey(window, EscapeKeysym);
    EXPECT_EQ(game.Wait(Patience), 0);

    // The match's recording holds what the phone did as whole steps: each flick 60 counts
    // up and to the right, over the turret's threshold (arm, fire, and again after the
    // reconnection), and the fast drag cut to 20 counts between them; nothing else moved.
    std::vector<fs::path> replays;
    for (const auto& entry : fs::directory_iterator(ReplayFolder(folder.path)))
    {
        replays.push_back(entry.path());
    }
    ASSERT_EQ(replays.size(), 1u);
    Recording recording;
    ASSERT_TRUE(ReplayReader::Load(replays.front().string(), TF_VERSION, recording));
    EXPECT_FALSE(recording.result.empty()) << "the match was not played to its end";
    std::optional<std::size_t> phoneEntry;
    for (std::size_t entry = 0; entry < recording.lineUp.size(); ++entry)
    {
        if (recording.lineUp[entry].controller == controller)
        {
            phoneEntry = entry;
        }
    }
    ASSERT_TRUE(phoneEntry) << "the phone's robot did not play the match";
    ControllerTrackReader track(recording.tracks[*phoneEntry]);
    ControllerSample sample;
    ASSERT_TRUE(track.Next(sample));
    std::vector<std::pair<int, int>> motions;
    for (ControllerSample before = sample; track.Next(sample); before = sample)
    {
        // The wiggles that keep it awake while the test looks are a count each.
        if (std::abs(sample.x - before.x) + std::abs(sample.y - before.y) > 1)
        {
            motions.emplace_back(sample.x - before.x, sample.y - before.y);
        }
    }
    const std::pair<int, int> flick(42, -42);
    const std::vector<std::pair<int, int>> expected{flick, flick, {20, 0}, flick, flick};
    EXPECT_EQ(motions, expected);
    EXPECT_GT(std::hypot(flick.first, flick.second), ShootThreshold);
}
} // namespace
