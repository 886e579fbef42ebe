#include "phones/PhoneServer.h"

#include "phones/PhoneDoor.h"

#include <algorithm>
#include <chrono>
#include <civetweb.h>
#include <filesystem>
#include <iostream>
#include <thread>

namespace
{
constexpr const char* PlayPath = "/play";
constexpr const char* AnyAddress = "0.0.0.0";
constexpr int LastPort = 65535;
constexpr int FinalFrame = 0x80; // the first byte of a WebSocket frame: FIN
constexpr int OpcodeBits = 0x0f;

// civetweb once per process, with its WebSockets.
void StartCivetweb()
{
    static const unsigned features = mg_init_library(MG_FEATURES_WEBSOCKET);
    static_cast<void>(features);
}

// A port that is taken is the normal case of the search for a free one: civetweb's own
// complaints about it are not for the player.
int Quiet(const mg_connection*, const char*)
{
    return 1;
}
} // namespace

void PhoneServer::ContextStop::operator()(mg_context* stopped) const
{
    mg_stop(stopped);
}

PhoneServer::PhoneServer(PhoneLobby& phoneLobby) : lobby(phoneLobby) {}

PhoneServer::~PhoneServer()
{
    Close();
}

bool PhoneServer::Open(const Settings& settings)
{
    Close();
    problem.clear();
    std::error_code unreadable;
    if (!std::filesystem::is_directory(settings.pageFolder, unreadable))
    {
        problem = "Phones: the page's folder " + settings.pageFolder + " is missing";
        return false;
    }
    ownAddresses = settings.ownAddresses;
    knockAddress = settings.listenAddress == AnyAddress ? "127.0.0.1" : settings.listenAddress;
    ownAddresses.insert(ownAddresses.end(), {"127.0.0.1", "localhost"});
    closing = false;
    const int tries = settings.port == 0 ? 1 : settings.portsTried;
    for (int tryPort = settings.port; tryPort < settings.port + tries && tryPort <= LastPort;
         ++tryPort)
    {
        if (Listen(settings, tryPort))
        {
            return true;
        }
    }
    const int last = std::min(settings.port + tries - 1, LastPort);
    problem = "Phones: no free port from " + std::to_string(settings.port) + " to " +
              std::to_string(last);
    return false;
}

bool PhoneServer::Listen(const Settings& settings, int tryPort)
{
    StartCivetweb();
    const std::string ports = settings.listenAddress + ":" + std::to_string(tryPort);
    // Only the page's files: no folder listings, no scripts of any kind, no uploads (there is
    // no put_delete_auth_file), no reading by other sites' pages, and replies sent at once
    // rather than gathered (tcp_nodelay). An empty pattern matches no file. Eight phones hold a
    // worker thread each; the rest serve page loads. A page sends twice a second at least: after a
    // second of silence civetweb pings it, and a phone that answers nothing for some seconds (gone
    // from the network without a word) is closed, so that its buttons are let go.
    const char* options[] = {"listening_ports",
                             ports.c_str(),
                             "document_root",
                             settings.pageFolder.c_str(),
                             "enable_directory_listing",
                             "no",
                             "index_files",
                             "index.html",
                             "cgi_pattern",
                             "",
                             "ssi_pattern",
                             "",
                             "access_control_allow_origin",
                             "",
                             "tcp_nodelay",
                             "1",
                             "num_threads",
                             "12",
                             "request_timeout_ms",
                             "10000",
                             "websocket_timeout_ms",
                             "1000",
                             "enable_websocket_ping_pong",
                             "yes",
                             "static_file_max_age",
                             "0",
                             nullptr};
    mg_callbacks callbacks{};
    callbacks.log_message = Quiet;
    port = tryPort;
    context.reset(mg_start(&callbacks, this, options));
    if (!context)
    {
        return false;
    }
    mg_server_port listening{};
    if (mg_get_server_ports(context.get(), 1, &listening) == 1)
    {
        port = listening.port; // the port the system gave, when asked for any (0)
    }
    mg_set_websocket_handler(context.get(), PlayPath, Knock, Enter, Hear, Leave, this);
    return true;
}

void PhoneServer::Close()
{
    if (!context)
    {
        return;
    }
    closing = true;
    for (const PhoneLobby::ConnectionId id : lobby.CloseAll())
    {
        Send(id, "bye");
    }
    SayGoodbye();
    Stop();
    // A phone that joined while the others were told good-bye goes as well.
    lobby.CloseAll();
    std::lock_guard<std::mutex> guard(connectionsLock);
    connections.clear();
    ids.clear();
}

void PhoneServer::SayGoodbye()
{
    // A page answers with a close of its own, which ends its worker at once; civetweb would
    // otherwise look at its stop flag only every two seconds.
    static constexpr char NormalClosure[] = {0x03, static_cast<char>(0xe8)}; // 1000
    std::lock_guard<std::mutex> guard(connectionsLock);
    for (const auto& [id, connection] : connections)
    {
        mg_websocket_write(connection, MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE, NormalClosure,
                           sizeof NormalClosure);
    }
}

void PhoneServer::Stop()
{
    // civetweb's listening thread sees the stop flag only between waits of two seconds, or
    // when a connection comes: the game knocks at its own door until it stopped, so that
    // closing the room does not freeze the game for that long.
    std::atomic<bool> stopped{false};
    std::thread stopper(
        [this, &stopped]
        {
            context.reset();
            stopped = true;
        });
    const std::string host = knockAddress;
    while (!stopped)
    {
        char error[128] = {};
        mg_connection* knock = mg_connect_client(host.c_str(), port, 0, error, sizeof error);
        if (knock)
        {
            mg_close_connection(knock);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stopper.join();
}

bool PhoneServer::IsOpen() const
{
    return context != nullptr;
}

int PhoneServer::Port() const
{
    return port;
}

void PhoneServer::Send(PhoneLobby::ConnectionId connection, const std::string& text)
{
    // Under the lock the connection cannot leave, and mg_websocket_write keeps the frame whole
    // against the worker thread's own replies.
    std::lock_guard<std::mutex> guard(connectionsLock);
    const auto found = connections.find(connection);
    if (found != connections.end())
    {
        mg_websocket_write(found->second, MG_WEBSOCKET_OPCODE_TEXT, text.data(), text.size());
    }
}

int PhoneServer::Knock(const mg_connection* connection, void* server)
{
    const auto& self = *static_cast<const PhoneServer*>(server);
    const char* origin = mg_get_header(connection, "Origin");
    const bool own = PhoneDoor::OwnOrigin(origin ? origin : "", self.ownAddresses, self.port);
    return own && !self.closing ? 0 : 1; // non-zero refuses the handshake
}

void PhoneServer::Enter(mg_connection* connection, void* server)
{
    auto& self = *static_cast<PhoneServer*>(server);
    std::lock_guard<std::mutex> guard(self.connectionsLock);
    const PhoneLobby::ConnectionId id = self.nextId++;
    self.connections[id] = connection;
    self.ids[connection] = id;
}

int PhoneServer::Hear(mg_connection* connection, int bits, char* data, std::size_t length,
                      void* server)
{
    return static_cast<PhoneServer*>(server)->Reply(connection, bits,
                                                    std::string_view(data, length));
}

int PhoneServer::Reply(mg_connection* connection, int bits, std::string_view message)
{
    constexpr int Keep = 1;
    constexpr int Drop = 0;
    const int opcode = bits & OpcodeBits;
    if (opcode == MG_WEBSOCKET_OPCODE_PING || opcode == MG_WEBSOCKET_OPCODE_PONG)
    {
        return Keep;
    }
    if (opcode == MG_WEBSOCKET_OPCODE_CONNECTION_CLOSE || closing)
    {
        return Drop;
    }
    const std::string address = mg_get_request_info(connection)->remote_addr;
    if (opcode != MG_WEBSOCKET_OPCODE_TEXT || !(bits & FinalFrame))
    {
        Say("Phone at " + address + ": a message not in text; connection closed");
        return Drop;
    }
    // The lobby refuses an overlong message, unread, with the others that do not read.
    const std::optional<PhoneLobby::ConnectionId> id = IdOf(connection);
    if (!id)
    {
        return Drop;
    }
    const PhoneLobby::Answer answer = lobby.Hear(*id, address, message);
    if (!answer.text.empty())
    {
        mg_websocket_write(connection, MG_WEBSOCKET_OPCODE_TEXT, answer.text.data(),
                           answer.text.size());
    }
    if (!answer.complaint.empty())
    {
        Say(answer.complaint);
    }
    return answer.close ? Drop : Keep;
}

void PhoneServer::Leave(const mg_connection* connection, void* server)
{
    auto& self = *static_cast<PhoneServer*>(server);
    PhoneLobby::ConnectionId id = 0;
    {
        std::lock_guard<std::mutex> guard(self.connectionsLock);
        const auto found = self.ids.find(connection);
        if (found == self.ids.end())
        {
            return; // refused at the handshake
        }
        id = found->second;
        self.connections.erase(id);
        self.ids.erase(found);
    }
    self.lobby.HangUp(id);
}

std::optional<PhoneLobby::ConnectionId> PhoneServer::IdOf(const mg_connection* connection) const
{
    std::lock_guard<std::mutex> guard(connectionsLock);
    const auto found = ids.find(connection);
    if (found == ids.end())
    {
        return std::nullopt;
    }
    return found->second;
}

void PhoneServer::Say(const std::string& line)
{
    // Worker threads may speak at once: one whole line each.
    static std::mutex speaking;
    std::lock_guard<std::mutex> guard(speaking);
    std::cout << line << std::endl;
}
