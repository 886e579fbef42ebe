#include "phones/PhoneClient.h"

#include <civetweb.h>

namespace
{
constexpr int OpcodeBits = 0x0f;

void StartCivetweb()
{
    static const unsigned features = mg_init_library(MG_FEATURES_WEBSOCKET);
    static_cast<void>(features);
}
} // namespace

PhoneClient::PhoneClient(int port, const std::string& origin)
{
    StartCivetweb();
    char error[256] = {};
    connection =
        mg_connect_websocket_client("127.0.0.1", port, 0, error, sizeof error, "/play",
                                    origin.empty() ? nullptr : origin.c_str(), Heard, Ended, this);
}

PhoneClient::PhoneClient(int port) : PhoneClient(port, "http://127.0.0.1:" + std::to_string(port))
{
}

PhoneClient::~PhoneClient()
{
    if (!connection)
    {
        return;
    }
    // As a page that goes away: a close, and the game's answer awaited. civetweb's reading
    // thread would otherwise look up only every two seconds.
    static constexpr char GoingAway[] = {0x03, static_cast<char>(0xe9)}; // 1001
    if (mg_websocket_client_write(connection, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, GoingAway,
                                  sizeof GoingAway) > 0)
    {
        WaitClosed();
    }
    mg_close_connection(connection);
}

bool PhoneClient::Say(const std::string& text)
{
    return connection && mg_websocket_client_write(connection, MG_WEBSOCKET_OPCODE_TEXT,
                                                   text.data(), text.size()) > 0;
}

bool PhoneClient::SayBinary(const std::string& bytes)
{
    return connection && mg_websocket_client_write(connection, MG_WEBSOCKET_OPCODE_BINARY,
                                                   bytes.data(), bytes.size()) > 0;
}

std::optional<std::string> PhoneClient::Next(Patience patience)
{
    std::unique_lock<std::mutex> guard(lock);
    if (!changed.wait_for(guard, patience, [this] { return !heard.empty(); }))
    {
        return std::nullopt;
    }
    std::string message = std::move(heard.front());
    heard.pop_front();
    return message;
}

bool PhoneClient::WaitClosed(Patience patience)
{
    std::unique_lock<std::mutex> guard(lock);
    return changed.wait_for(guard, patience, [this] { return closed; });
}

int PhoneClient::Heard(mg_connection* connection, int bits, char* data, std::size_t length,
                       void* client)
{
    auto& self = *static_cast<PhoneClient*>(client);
    const int opcode = bits & OpcodeBits;
    if (self.vanished)
    {
        return 1;
    }
    if (opcode == MG_WEBSOCKET_OPCODE_PING)
    {
        mg_websocket_client_write(connection, MG_WEBSOCKET_OPCODE_PONG, data, length);
        return 1;
    }
    if (opcode == MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE)
    {
        // As a browser does: the close is answered with one.
        mg_websocket_client_write(connection, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, data, length);
        return 0;
    }
    if (opcode == MG_WEBSOCKET_OPCODE_TEXT)
    {
        std::lock_guard<std::mutex> guard(self.lock);
        self.heard.emplace_back(data, length);
        self.changed.notify_all();
    }
    return 1;
}

void PhoneClient::Ended(const mg_connection*, void* client)
{
    auto& self = *static_cast<PhoneClient*>(client);
    std::lock_guard<std::mutex> guard(self.lock);
    self.closed = true;
    self.changed.notify_all();
}
