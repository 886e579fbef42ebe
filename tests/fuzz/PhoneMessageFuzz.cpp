// Feeds arbitrary bytes to the phones' lobby as what four connections say, one line each: the
// line's first byte picks the connection and what happens (a message, a hang-up, time
// passing, the game taking the events and painting, the room closing and opening), the rest is
// the message. "????" in a message stands for the join code and "#" alone after "back " for
// the last ticket handed out, so joins and returns are reached. Every answer must be one of the
// page's, every complaint one closing line, and the events a controller sequence a mouse could
// make: each device connects once before anything else, moves by counts other than 0, presses
// only what is up, releases only what is down and is silent once disconnected.
#include "phones/PhoneLobby.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <regex>
#include <string>

namespace
{
struct Controller
{
    unsigned down = 0; // button bits
    bool gone = false;
    EventTime last{}; // of its latest event: a device's events never go back in time
};

void Check(bool kept)
{
    if (!kept)
    {
        std::abort();
    }
}

bool OneLine(const std::string& text)
{
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f)
        {
            return false;
        }
    }
    return true;
}

void CheckAnswer(const PhoneLobby::Answer& answer)
{
    static const std::regex Said(
        "|bye|refused (code|full|ticket)|refused wait ([1-9]|[12][0-9]|30)|"
        "welcome [0-9a-f]{32} [1-8] (none|#12ab34)");
    Check(std::regex_match(answer.text, Said));
    Check(OneLine(answer.complaint));
    const std::string closing = "; connection closed";
    const std::string& complaint = answer.complaint;
    Check(complaint.empty() ||
          (answer.close && complaint.rfind("Phone at 10.0.0.", 0) == 0 &&
           complaint.size() > closing.size() &&
           complaint.compare(complaint.size() - closing.size(), closing.size(), closing) == 0));
    Check(!answer.text.empty() || answer.complaint.empty() == !answer.close);
}

class Session
{
public:
    void Step(unsigned char pick, std::string message)
    {
        const PhoneLobby::ConnectionId connection = pick % 4;
        switch ((pick / 4) % 8)
        {
        case 4:
            lobby.HangUp(connection);
            break;
        case 5:
            now += std::chrono::milliseconds(message.size() * 997);
            break;
        case 6:
            TakeAndPaint(pick / 32);
            break;
        case 7:
            Check(lobby.CloseAll().size() <= PhoneDoor::MostPhones);
            lobby.Open();
            break;
        default:
            Hear(connection, Filled(std::move(message)));
        }
        Check(lobby.PhonesHeld() >= 0 && lobby.PhonesHeld() <= PhoneDoor::MostPhones);
    }

    void TakeAndPaint(int device)
    {
        MouseEvent event;
        while (lobby.Take(event))
        {
            CheckEvent(event);
        }
        const auto painted = lobby.Paint(device, "#12ab34");
        Check(!painted || (painted->first < 4 && painted->second == "colour #12ab34"));
    }

private:
    std::string Filled(std::string message) const
    {
        const std::size_t code = message.find("????");
        if (code != std::string::npos)
        {
            message.replace(code, 4, lobby.JoinCode());
        }
        if (message == "back #")
        {
            message = "back " + lastTicket;
        }
        return message;
    }

    void Hear(PhoneLobby::ConnectionId connection, const std::string& message)
    {
        const PhoneLobby::Answer answer =
            lobby.Hear(connection, "10.0.0." + std::to_string(connection), message);
        CheckAnswer(answer);
        if (answer.text.rfind("welcome ", 0) == 0)
        {
            lastTicket = answer.text.substr(8, 32);
        }
    }

    void CheckEvent(const MouseEvent& event)
    {
        // States that came too close together are held back for later steps, a little.
        Check(event.time && *event.time <= now + PhoneLobby::LongestHold);
        if (event.kind == MouseEventKind::Connect)
        {
            Check(event.device == static_cast<int>(controllers.size()));
            Check(!lobby.DeviceName(event.device).empty());
            controllers.emplace(event.device, Controller{0, false, *event.time});
            return;
        }
        const auto found = controllers.find(event.device);
        Check(found != controllers.end() && !found->second.gone);
        Controller& controller = found->second;
        Check(*event.time >= controller.last);
        controller.last = *event.time;
        switch (event.kind)
        {
        case MouseEventKind::RelativeMotion:
            Check((event.item == 0 || event.item == 1) && event.value != 0);
            break;
        case MouseEventKind::Button:
        {
            Check(event.item >= 0 && event.item <= 2 && (event.value == 0 || event.value == 1));
            const unsigned bit = 1u << event.item;
            Check(((controller.down & bit) != 0) == (event.value == 0));
            controller.down ^= bit;
            break;
        }
        case MouseEventKind::Disconnect:
            controller.gone = true;
            break;
        default:
            Check(false);
        }
    }

    EventTime now = std::chrono::seconds(1);
    unsigned draws = 0;
    PhoneLobby lobby{[this] { return now; }, [this] { return draws = draws * 69069u + 1u; }};
    std::string lastTicket = std::string(32, '0');
    std::map<int, Controller> controllers;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    Session session;
    for (std::size_t start = 0; start < input.size();)
    {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        if (end > start)
        {
            session.Step(static_cast<unsigned char>(input[start]),
                         input.substr(start + 1, end - start - 1));
            // The parser alone, on the same bytes.
            const auto message = PhoneMessage::Parse(input.substr(start + 1, end - start - 1));
            Check(!message || message->buttons <= 7);
        }
        start = end + 1;
    }
    session.TakeAndPaint(0);
    return 0;
}
