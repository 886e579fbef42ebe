// The phones' web server on this machine's loopback: the page's files and nothing else, the
// WebSocket's handshake, joining and its refusals, phones that misbehave while others play
// on, and the room's closing.
#include "phones/PageRequest.h"
#include "phones/PhoneClient.h"
#include "phones/PhoneRoom.h"
#include "support/CapturedOutput.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace
{
const std::string IndexPage = "<!doctype html><title>Tinkerfell</title>";
const std::string Script = "const phone = 1;\n";
const std::string Secret = "not for phones";

std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

class PhoneServerTest : public ::testing::Test
{
protected:
    PhoneServerTest()
    {
        folder.Write("Phone/index.html", IndexPage);
        folder.Write("Phone/phone.js", Script);
        folder.Write("Phone/Inside/hidden.txt", Secret);
        folder.Write("secret.txt", Secret);
        room = std::make_unique<PhoneRoom>(PhoneRoom::Settings{false, 0, "127.0.0.1"},
                                           PageFolder().string());
        backend = room->MakeBackend();
        backend->Init();
    }

    void SetUp() override { ASSERT_TRUE(room->Open()) << room->Problem(); }

    std::filesystem::path PageFolder() const { return folder.path / "Phone"; }

    // The port the room listens on, from the address it shows.
    int Port() const
    {
        const std::string address = room->Address();
        const std::size_t colon = address.rfind(':');
        return std::stoi(address.substr(colon + 1));
    }

    // A phone that joined with the room's code and was welcomed.
    std::unique_ptr<PhoneClient> Join(const std::string& name)
    {
        auto phone = std::make_unique<PhoneClient>(Port());
        EXPECT_TRUE(phone->Connected());
        phone->Say("join " + room->JoinCode() + " " + name);
        const std::optional<std::string> answer = phone->Next();
        EXPECT_TRUE(answer && answer->rfind("welcome ", 0) == 0) << answer.value_or("nothing");
        return phone;
    }

    // The phones' events as the input manager would take them, gathered until `enough` says
    // they are all there (or a generous while has passed).
    std::vector<MouseEvent>
    TakeUntil(const std::function<bool(const std::vector<MouseEvent>&)>& enough)
    {
        const auto giveUp = std::chrono::steady_clock::now() + PhoneClient::Enough;
        while (!enough(taken) && std::chrono::steady_clock::now() < giveUp)
        {
            MouseEvent event;
            while (backend->Poll(event))
            {
                taken.push_back(event);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return taken;
    }

    static std::function<bool(const std::vector<MouseEvent>&)> Has(MouseEventKind kind, int device,
                                                                   int item = 0, int value = 0)
    {
        return [=](const std::vector<MouseEvent>& events)
        {
            return std::any_of(events.begin(), events.end(),
                               [&](const MouseEvent& event)
                               {
                                   return event.kind == kind && event.device == device &&
                                          (kind == MouseEventKind::Connect ||
                                           kind == MouseEventKind::Disconnect ||
                                           (event.item == item && event.value == value));
                               });
        };
    }

    // The device number of the phone that joined `nth` (from 0).
    int DeviceOfArrival(std::size_t nth)
    {
        const std::vector<MouseEvent> events = TakeUntil(
            [nth](const std::vector<MouseEvent>& all)
            {
                return static_cast<std::size_t>(
                           std::count_if(all.begin(), all.end(),
                                         [](const MouseEvent& event)
                                         { return event.kind == MouseEventKind::Connect; })) > nth;
            });
        std::size_t seen = 0;
        for (const MouseEvent& event : events)
        {
            if (event.kind == MouseEventKind::Connect && seen++ == nth)
            {
                return event.device;
            }
        }
        ADD_FAILURE() << "phone " << nth << " never arrived";
        return -1;
    }

    CapturedOutput output; // first made, last gone: the server's workers may speak until then
    TempFolder folder;
    std::unique_ptr<PhoneRoom> room;
    std::unique_ptr<MouseBackend> backend;
    std::vector<MouseEvent> taken;
};

TEST_F(PhoneServerTest, ServesThePagesFiles)
{
    const PageRequest index(Port(), "GET", "/");
    EXPECT_EQ(index.status, 200);
    EXPECT_EQ(index.body, IndexPage);
    const PageRequest script(Port(), "GET", "/phone.js");
    EXPECT_EQ(script.status, 200);
    EXPECT_EQ(script.body, Script);
    EXPECT_EQ(PageRequest(Port(), "GET", "/missing.js").status, 404);
}

TEST_F(PhoneServerTest, NothingOutsideThePagesFolderNorAListingOfIt)
{
    const std::string outside = (folder.path / "secret.txt").string();
    for (const std::string& target :
         {std::string("/../secret.txt"), std::string("/%2e%2e/secret.txt"),
          std::string("/%2E%2E%2Fsecret.txt"), std::string("/..%2fsecret.txt"),
          std::string("/Inside/../../secret.txt"), std::string("/Inside/%2e%2e/%2e%2e/secret.txt"),
          outside, "/" + outside, "//" + outside, std::string("/Inside/")})
    {
        const PageRequest request(Port(), "GET", target);
        EXPECT_TRUE(request.status == 400 || request.status == 403 || request.status == 404 ||
                    request.status == 0)
            << target << " answered " << request.status;
        EXPECT_EQ(request.body.find(Secret), std::string::npos) << target;
        EXPECT_EQ(request.body.find("hidden.txt"), std::string::npos) << target;
    }
}

TEST_F(PhoneServerTest, ScriptsAreFilesAndNothingIsWrittenOrDeleted)
{
    const std::string shellScript = "#!/bin/sh\necho ran\n";
    const std::filesystem::path program = folder.Write("Phone/run.cgi", shellScript);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    const std::string included = "<!--#include virtual=\"/phone.js\" -->";
    folder.Write("Phone/page.shtml", included);
    for (const auto& [target, text] :
         {std::pair{"/run.cgi", shellScript}, std::pair{"/page.shtml", included}})
    {
        const PageRequest request(Port(), "GET", target);
        EXPECT_EQ(request.status, 200) << target;
        EXPECT_EQ(request.body, text) << target << " is sent as it lies, never run";
    }
    EXPECT_GE(PageRequest(Port(), "PUT", "/new.txt").status, 400);
    EXPECT_FALSE(std::filesystem::exists(PageFolder() / "new.txt"));
    EXPECT_GE(PageRequest(Port(), "DELETE", "/phone.js").status, 400);
    EXPECT_TRUE(std::filesystem::exists(PageFolder() / "phone.js"));
}

TEST_F(PhoneServerTest, AddressesNameTheLoopbackAndTheCode)
{
    EXPECT_EQ(room->Address(), "http://127.0.0.1:" + std::to_string(Port()) + "/");
    const std::string code = room->JoinCode();
    ASSERT_EQ(code.size(), 4u);
    EXPECT_TRUE(std::all_of(code.begin(), code.end(),
                            [](char digit)
                            { return std::isdigit(static_cast<unsigned char>(digit)) != 0; }));
    EXPECT_EQ(room->JoinAddress(), room->Address() + "?code=" + code);
}

TEST_F(PhoneServerTest, TheRightCodeIsWelcomedAWrongOneRefused)
{
    PhoneClient phone(Port());
    ASSERT_TRUE(phone.Connected());
    const std::string wrong = room->JoinCode() == "1234" ? "4321" : "1234";
    phone.Say("join " + wrong + " Anna");
    EXPECT_EQ(phone.Next(), "refused code");
    phone.Say("join " + room->JoinCode() + " Anna");
    const std::optional<std::string> welcome = phone.Next();
    ASSERT_TRUE(welcome);
    std::istringstream words(*welcome);
    std::string word, ticket, ordinal, colour;
    words >> word >> ticket >> ordinal >> colour;
    EXPECT_EQ(word, "welcome");
    EXPECT_EQ(ticket.size(), 32u);
    EXPECT_EQ(ticket.find_first_not_of("0123456789abcdef"), std::string::npos) << ticket;
    EXPECT_EQ(ordinal, "1");
    EXPECT_EQ(colour, "none");
    const int device = DeviceOfArrival(0);
    EXPECT_EQ(backend->DeviceName(device), "Phone (Anna)");
}

TEST_F(PhoneServerTest, FiveWrongCodesMakeTheAddressWaitEvenWithTheRightOne)
{
    PhoneClient phone(Port());
    ASSERT_TRUE(phone.Connected());
    const std::string wrong = room->JoinCode() == "0000" ? "9999" : "0000";
    for (int guess = 1; guess <= 5; ++guess)
    {
        phone.Say("join " + wrong);
        const std::optional<std::string> answer = phone.Next();
        ASSERT_TRUE(answer) << "guess " << guess;
        // The fifth wrong guess may be told to wait already.
        EXPECT_TRUE(*answer == "refused code" ||
                    (guess == 5 && answer->rfind("refused wait ", 0) == 0))
            << "guess " << guess << ": " << *answer;
    }
    PhoneClient another(Port()); // the same address on a new connection
    another.Say("join " + room->JoinCode());
    const std::optional<std::string> answer = another.Next();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->rfind("refused wait ", 0), 0u) << *answer;
    const int seconds = std::stoi(answer->substr(13));
    EXPECT_GT(seconds, 0);
    EXPECT_LE(seconds, 30);
}

TEST_F(PhoneServerTest, ANinthPhoneIsRefusedWhileEightHoldAControllerOrMayComeBack)
{
    std::vector<std::unique_ptr<PhoneClient>> phones;
    for (int phone = 0; phone < 8; ++phone)
    {
        phones.push_back(Join("P" + std::to_string(phone)));
    }
    PhoneClient ninth(Port());
    ninth.Say("join " + room->JoinCode());
    EXPECT_EQ(ninth.Next(), "refused full");
    // A phone that dropped keeps its place for a while.
    phones.front().reset();
    PhoneClient tenth(Port());
    tenth.Say("join " + room->JoinCode());
    EXPECT_EQ(tenth.Next(), "refused full");
}

TEST_F(PhoneServerTest, AMisbehavingPhoneIsClosedWithOneLineWhileAnotherPlaysOn)
{
    std::unique_ptr<PhoneClient> player = Join("Anna");
    const int device = DeviceOfArrival(0);
    struct Case
    {
        const char* what;
        std::function<void(PhoneClient&)> misbehave;
    };
    const std::vector<Case> cases = {
        {"a message one byte too long",
         [](PhoneClient& phone) { phone.Say(std::string(PhoneMessage::LongestMessage + 1, 's')); }},
        {"a message that does not read", [](PhoneClient& phone) { phone.Say("s 1 2"); }},
        {"a message of the longest length that does not read",
         [](PhoneClient& phone) { phone.Say(std::string(PhoneMessage::LongestMessage, 's')); }},
        {"a binary message", [](PhoneClient& phone) { phone.SayBinary("s 1 0 0 0"); }},
    };
    const auto stepsOfPlayer = [device](const std::vector<MouseEvent>& events)
    {
        return std::count_if(events.begin(), events.end(),
                             [device](const MouseEvent& event)
                             {
                                 return event.kind == MouseEventKind::RelativeMotion &&
                                        event.device == device && event.item == 0 &&
                                        event.value == 5;
                             });
    };
    long sequence = 0;
    for (const Case& bad : cases)
    {
        std::unique_ptr<PhoneClient> offender = Join("Bad");
        bad.misbehave(*offender);
        EXPECT_TRUE(offender->WaitClosed()) << bad.what;
        ++sequence;
        player->Say("s " + std::to_string(sequence) + " " + std::to_string(sequence * 5) + " 0 0");
        TakeUntil([&](const std::vector<MouseEvent>& events)
                  { return stepsOfPlayer(events) == sequence; });
        EXPECT_EQ(stepsOfPlayer(taken), sequence) << "after " << bad.what;
    }
    room->Close();
    const std::vector<std::string> lines = LinesOf(output.Text());
    ASSERT_EQ(lines.size(), cases.size()) << output.Text();
    EXPECT_NE(lines[0].find("129 bytes"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[2].find("128 bytes"), std::string::npos)
        << "the longest message is read: " << lines[2];
}

TEST_F(PhoneServerTest, OnlyThePagesOwnOriginsOpenAWebSocket)
{
    const std::string port = std::to_string(Port());
    const std::string otherPort = std::to_string(Port() == 65535 ? 65534 : Port() + 1);
    for (const std::string& foreign :
         {"http://evil.example:" + port, "http://127.0.0.1:" + otherPort, std::string()})
    {
        EXPECT_FALSE(PhoneClient(Port(), foreign).Connected()) << foreign;
    }
    for (const std::string& own : {"http://127.0.0.1:" + port, "http://localhost:" + port})
    {
        EXPECT_TRUE(PhoneClient(Port(), own).Connected()) << own;
    }
}

TEST_F(PhoneServerTest, ARobotsColourIsShownOnItsPhone)
{
    std::unique_ptr<PhoneClient> phone = Join("Anna");
    const int device = DeviceOfArrival(0);
    room->Paint(device, "#ff8800");
    EXPECT_EQ(phone->Next(), "colour #ff8800");
    room->Paint(device, "none");
    EXPECT_EQ(phone->Next(), "colour none");
}

TEST_F(PhoneServerTest, ADroppedPhoneLetsGoOfItsButtonsAtOnce)
{
    std::unique_ptr<PhoneClient> phone = Join("Anna");
    const int device = DeviceOfArrival(0);
    phone->Say("s 1 0 0 3");
    TakeUntil(Has(MouseEventKind::Button, device, 1, 1));
    phone.reset();
    const std::vector<MouseEvent> events = TakeUntil(
        [device](const std::vector<MouseEvent>& all)
        {
            return Has(MouseEventKind::Button, device, 0, 0)(all) &&
                   Has(MouseEventKind::Button, device, 1, 0)(all);
        });
    EXPECT_TRUE(Has(MouseEventKind::Button, device, 0, 0)(events));
    EXPECT_TRUE(Has(MouseEventKind::Button, device, 1, 0)(events));
    EXPECT_FALSE(Has(MouseEventKind::Disconnect, device)(events)) << "it may still come back";
}

TEST_F(PhoneServerTest, APhoneGoneFromTheNetworkWithoutAWordIsLetGoWithinSeconds)
{
    std::unique_ptr<PhoneClient> phone = Join("Anna");
    const int device = DeviceOfArrival(0);
    phone->Say("s 1 0 0 2");
    TakeUntil(Has(MouseEventKind::Button, device, 1, 1));
    phone->Vanish();
    const auto released = Has(MouseEventKind::Button, device, 1, 0);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!released(taken) && std::chrono::steady_clock::now() < giveUp)
    {
        TakeUntil(released);
    }
    EXPECT_TRUE(released(taken)) << "the charge button is let go when the game gives up on it";
}

TEST_F(PhoneServerTest, ClosingSaysByeToEveryPhoneAndTheirControllersLeave)
{
    std::unique_ptr<PhoneClient> anna = Join("Anna");
    std::unique_ptr<PhoneClient> bert = Join("Bert");
    const int first = DeviceOfArrival(0);
    const int second = DeviceOfArrival(1);
    room->Close();
    EXPECT_FALSE(room->IsOpen());
    for (PhoneClient* phone : {anna.get(), bert.get()})
    {
        EXPECT_EQ(phone->Next(), "bye");
        EXPECT_TRUE(phone->WaitClosed());
    }
    const std::vector<MouseEvent> events = TakeUntil(
        [=](const std::vector<MouseEvent>& all)
        {
            return Has(MouseEventKind::Disconnect, first)(all) &&
                   Has(MouseEventKind::Disconnect, second)(all);
        });
    EXPECT_TRUE(Has(MouseEventKind::Disconnect, first)(events));
    EXPECT_TRUE(Has(MouseEventKind::Disconnect, second)(events));
}

TEST_F(PhoneServerTest, ARoomOpenedAgainTakesPhonesAgain)
{
    const int before = Port();
    room->Close();
    EXPECT_FALSE(PhoneClient(before).Connected());
    ASSERT_TRUE(room->Open()) << room->Problem();
    std::unique_ptr<PhoneClient> phone = Join("Anna");
    EXPECT_GE(DeviceOfArrival(0), 0);
}

struct ServerOnLoopback
{
    ServerOnLoopback() : server(lobby) {}
    bool Open(int port, int portsTried, const std::string& pageFolder)
    {
        PhoneServer::Settings settings;
        settings.port = port;
        settings.portsTried = portsTried;
        settings.pageFolder = pageFolder;
        settings.listenAddress = "127.0.0.1";
        return server.Open(settings);
    }
    PhoneLobby lobby{[] { return EventTime{}; }, [] { return 7u; }};
    PhoneServer server;
};

TEST(PhoneServerPorts, ATakenPortMovesToTheNextFreeOne)
{
    const TempFolder folder;
    ServerOnLoopback first;
    ASSERT_TRUE(first.Open(0, 1, folder.path.string())) << first.server.Problem();
    const int taken = first.server.Port();
    ServerOnLoopback second;
    ASSERT_TRUE(second.Open(taken, 20, folder.path.string())) << second.server.Problem();
    EXPECT_GT(second.server.Port(), taken);
    EXPECT_LT(second.server.Port(), taken + 20);
    EXPECT_EQ(PageRequest(second.server.Port(), "GET", "/nothing").status, 404)
        << "the second server answers on its port";

    ServerOnLoopback third;
    CapturedOutput output;
    EXPECT_FALSE(third.Open(taken, 1, folder.path.string()));
    EXPECT_FALSE(third.server.IsOpen());
    EXPECT_EQ(third.server.Problem(), "Phones: no free port from " + std::to_string(taken) +
                                          " to " + std::to_string(taken));
    EXPECT_EQ(output.Text(), "") << "a taken port is no news for the player";
}

TEST(PhoneServerPorts, AMissingPageFolderIsTheProblem)
{
    const TempFolder folder;
    const std::string missing = (folder.path / "Phone").string();
    ServerOnLoopback server;
    EXPECT_FALSE(server.Open(0, 1, missing));
    EXPECT_EQ(server.server.Problem(), "Phones: the page's folder " + missing + " is missing");
    PhoneRoom room(PhoneRoom::Settings{false, 0, "127.0.0.1"}, missing);
    EXPECT_FALSE(room.Open());
    EXPECT_FALSE(room.IsOpen());
    EXPECT_EQ(room.Problem(), "Phones: the page's folder " + missing + " is missing");
}
} // namespace
