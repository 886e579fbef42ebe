/*
 * Joins the lobby, which keeps the phones' devices and the join code, to the server that carries
 * their messages. Opening readies the lobby and then starts the server; closing goes through the
 * server, which empties the lobby itself. The rest builds the address, code and QR modules that
 * bring a phone in, and sends colours out to it.
 */
#include "phones/PhoneRoom.h"

#include "phones/PhoneBackend.h"
#include "platform/LocalAddresses.h"

#include <chrono>
#include <qrencode.h>
#include <random>

namespace
{
constexpr const char* AnyAddress = "0.0.0.0";
constexpr const char* Loopback = "127.0.0.1";
constexpr int LowestPort = 1024; // below it a port wants the system's own rights
constexpr int HighestPort = 65535;

EventTime SteadyNow()
{
    // A steady clock never jumps when the system time is set, so the spans measured with it hold.
    return std::chrono::duration_cast<EventTime>(
        std::chrono::steady_clock::now().time_since_epoch());
}

std::function<unsigned()> SystemRandom()
{
    // std::function needs a callable that can be copied and std::random_device cannot be, so the
    // copies share one device.
    return [device = std::make_shared<std::random_device>()] { return (*device)(); };
}

struct QrFree
{
    void operator()(QRcode* code) const { QRcode_free(code); }
};
} // namespace

PhoneRoom::Settings PhoneRoom::ReadSettings(IniFile file)
{
    IniSection& section = file.Section("Phones");
    Settings settings;
    const std::string open = section.Value("Open");
    if (open == "0" || open == "1")
    {
        settings.openAtStart = open == "1";
    }
    const std::string port = section.Value("Port");
    const int number = ToInt(port);
    // Writing the number back must give the same text, which refuses "07777" and "7777x" whatever
    // ToInt makes of them.
    if (!port.empty() && std::to_string(number) == port && number >= LowestPort &&
        number <= HighestPort)
    {
        settings.port = number;
    }
    return settings;
}

PhoneRoom::PhoneRoom(Settings roomSettings, std::string folder)
    : settings(std::move(roomSettings)), pageFolder(std::move(folder)),
      lobby(SteadyNow, SystemRandom()), server(lobby)
{
}

PhoneRoom::~PhoneRoom()
{
    Close();
}

std::unique_ptr<MouseBackend> PhoneRoom::MakeBackend()
{
    return std::make_unique<PhoneBackend>(lobby);
}

bool PhoneRoom::Open()
{
    lobby.Open();
    PhoneServer::Settings serverSettings;
    serverSettings.port = settings.port;
    serverSettings.pageFolder = pageFolder;
    serverSettings.listenAddress = settings.listenAddress;
    // Asked for at each opening, as the machine may have changed networks; the server compares a
    // page's origin with these addresses.
    serverSettings.ownAddresses = LocalAddresses::IPv4();
    return server.Open(serverSettings);
}

void PhoneRoom::Close()
{
    server.Close();
}

bool PhoneRoom::IsOpen() const
{
    return server.IsOpen();
}

const std::string& PhoneRoom::Problem() const
{
    return server.Problem();
}

std::string PhoneRoom::Address() const
{
    std::string host = settings.listenAddress;
    if (host == AnyAddress)
    {
        const std::vector<std::string> addresses = LocalAddresses::IPv4();
        host = addresses.empty() ? Loopback : addresses.front();
    }
    // The server moves on to the next port when one is taken, so with 7777 in use the address may
    // have to say 7778.
    const int port = server.IsOpen() ? server.Port() : settings.port;
    return "http://" + host + ":" + std::to_string(port) + "/";
}

std::string PhoneRoom::JoinAddress() const
{
    return Address() + "?code=" + JoinCode();
}

std::string PhoneRoom::JoinCode() const
{
    return lobby.JoinCode();
}

void PhoneRoom::Paint(int device, const std::string& colour)
{
    const auto message = lobby.Paint(device, colour);
    // No message means the phone is away. Should its connection close before Send, Send finds no
    // such connection and does nothing.
    if (message)
    {
        server.Send(message->first, message->second);
    }
}

PhoneRoom::QrCode PhoneRoom::Encode(const std::string& text)
{
    // Version 0: the smallest that holds the text; case-sensitive 8-bit data.
    const std::unique_ptr<QRcode, QrFree> code(
        QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
    QrCode result;
    // The library returns null when it cannot encode, such as for text too long; the result then
    // keeps size 0 and no modules.
    if (!code)
    {
        return result;
    }
    result.size = code->width;
    const auto modules =
        static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
    result.dark.reserve(modules);
    for (std::size_t module = 0; module < modules; ++module)
    {
        // One byte per module, row by row: at size 21, row 2, column 3 is module 45. The other
        // bits describe the module's role and must be masked off.
        result.dark.push_back((code->data[module] & 1) != 0); // bit 0: a dark module
    }
    return result;
}
