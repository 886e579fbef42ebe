#pragma once

#include "phones/PhoneLobby.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct mg_context;
struct mg_connection;

// The small web server the phones reach: it serves the page's files from one folder (and
// nothing outside it, no folder listings) and carries each phone's WebSocket at "/play" to
// the lobby. Its worker threads are civetweb's; the game thread only opens, closes and sends.
class PhoneServer
{
public:
    struct Settings
    {
        int port = 7777; // 0: whichever port the system has free (tests)
        // When `port` is taken, the next ones are tried, up to this many in all.
        int portsTried = 20;
        std::string pageFolder; // the page's files
        // Where the game listens: "0.0.0.0" for the whole local network; tests use 127.0.0.1.
        std::string listenAddress = "0.0.0.0";
        // The addresses the page may come from besides "127.0.0.1" and "localhost" (this
        // machine's local network addresses), for the Origin check.
        std::vector<std::string> ownAddresses;
    };

    explicit PhoneServer(PhoneLobby& lobby);
    ~PhoneServer();
    PhoneServer(const PhoneServer&) = delete;
    PhoneServer& operator=(const PhoneServer&) = delete;

    // Starts listening on the first free port from `settings.port`; false (and Problem says
    // why, one line) when none could be had or the folder is missing.
    bool Open(const Settings& settings);
    // Closes every phone's connection and stops listening.
    void Close();
    bool IsOpen() const;
    int Port() const;
    const std::string& Problem() const { return problem; }
    // Sends a text message to a connection, if it is still there.
    void Send(PhoneLobby::ConnectionId connection, const std::string& text);

private:
    struct ContextStop
    {
        void operator()(mg_context* context) const;
    };

    bool Listen(const Settings& settings, int tryPort);
    void SayGoodbye();
    void Stop();
    // civetweb's worker threads: the handshake, the opened connection, each message, the end.
    static int Knock(const mg_connection* connection, void* server);
    static void Enter(mg_connection* connection, void* server);
    static int Hear(mg_connection* connection, int bits, char* data, std::size_t length,
                    void* server);
    static void Leave(const mg_connection* connection, void* server);
    int Reply(mg_connection* connection, int bits, std::string_view message);
    std::optional<PhoneLobby::ConnectionId> IdOf(const mg_connection* connection) const;
    static void Say(const std::string& line);

    PhoneLobby& lobby;
    std::string problem;
    // Set before the context starts and kept until it stopped, so the workers only read them.
    int port = 0;
    std::vector<std::string> ownAddresses; // the Origin check's, with loopback's names
    std::string knockAddress;              // where the game itself reaches the server
    std::atomic<bool> closing{false};      // Close has begun: nothing more is heard
    std::unique_ptr<mg_context, ContextStop> context;
    // The open WebSockets both ways; a connection leaves in Leave, so Send never writes to
    // a civetweb connection object that serves someone else by then.
    mutable std::mutex connectionsLock;
    std::map<PhoneLobby::ConnectionId, mg_connection*> connections;
    std::map<const mg_connection*, PhoneLobby::ConnectionId> ids;
    PhoneLobby::ConnectionId nextId = 1; // never reused, across openings too
};
