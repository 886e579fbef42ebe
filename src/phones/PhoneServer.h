#pragma once

#include "phones/PhoneLobby.h"

#include <memory>
#include <mutex>
#include <string>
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
        int port = 7777;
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
    // ... (the implementation's own: the civetweb context, the connections by id)
    PhoneLobby& lobby;
    std::string problem;
};
