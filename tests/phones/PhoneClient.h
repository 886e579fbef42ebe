#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

struct mg_connection;

// A phone's page as the tests and benchmarks play it: one WebSocket to the game's "/play" on
// this machine, opened with the Origin a browser would send, through civetweb's own client.
class PhoneClient
{
public:
    using Patience = std::chrono::milliseconds;
    static constexpr Patience Enough = std::chrono::seconds(5);

    // Connects; Connected() says whether the game took the handshake. An empty origin sends
    // none.
    PhoneClient(int port, const std::string& origin);
    // The page of "http://127.0.0.1:<port>".
    explicit PhoneClient(int port);
    ~PhoneClient();
    PhoneClient(const PhoneClient&) = delete;
    PhoneClient& operator=(const PhoneClient&) = delete;

    bool Connected() const { return connection != nullptr; }
    // Sends one text message (or a binary one); false when the connection is gone.
    bool Say(const std::string& text);
    bool SayBinary(const std::string& bytes);
    // The game's next text message, waiting for it at most `patience`; none when none came.
    std::optional<std::string> Next(Patience patience = Enough);
    // Whether the game closed the connection within `patience`.
    bool WaitClosed(Patience patience = Enough);
    // The phone is gone from the network without a word: its connection stays, but it
    // answers nothing from now on.
    void Vanish() { vanished = true; }

private:
    static int Heard(mg_connection* connection, int bits, char* data, std::size_t length,
                     void* client);
    static void Ended(const mg_connection* connection, void* client);

    mutable std::mutex lock;
    std::condition_variable changed;
    std::deque<std::string> heard;
    bool closed = false;
    std::atomic<bool> vanished{false};
    mg_connection* connection = nullptr; // civetweb's, closed with the client
};
