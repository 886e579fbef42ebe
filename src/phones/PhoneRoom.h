#pragma once

#include "Core/IniFile.h"
#include "input/mousekit/MouseBackend.h"
#include "phones/PhoneLobby.h"
#include "phones/PhoneServer.h"

#include <memory>
#include <string>
#include <vector>

// Phones as controllers, as the menu sees them: closed until asked for, then a web page on
// the local network that any phone opens to steer a robot of its own, with a join code that
// is new each time the room opens. Lives as long as the game; the input manager's phone
// source (MakeBackend) reads from it. Used from the game thread.
class PhoneRoom
{
public:
    struct Settings
    {
        bool openAtStart = false; // [Phones] Open = 1, or --phones
        int port = 7777;          // [Phones] Port
        // The whole local network; tests listen on "127.0.0.1" only.
        std::string listenAddress = "0.0.0.0";
    };
    // [Phones] of "Settings.ini"; a key that is absent or not a proper value keeps the default.
    static Settings ReadSettings(IniFile settings);

    // `pageFolder`: the folder of the page's files (the game folder's "Phone").
    PhoneRoom(Settings settings, std::string pageFolder);
    ~PhoneRoom(); // closes

    // The source of the phones' controllers, for InputManager::AddSource.
    std::unique_ptr<MouseBackend> MakeBackend();

    // Opens the room with a new join code: true when it listens; false, with Problem() one
    // line that says why, when it cannot.
    bool Open();
    // Every phone's robot leaves, and nobody can connect until it opens again.
    void Close();
    bool IsOpen() const;
    const std::string& Problem() const;

    // The page's address a phone opens, as "http://192.168.1.20:7777/"; the loopback address
    // when the machine is on no network.
    std::string Address() const;
    // The address with the join code in it ("...?code=1234"): what the QR code says.
    std::string JoinAddress() const;
    std::string JoinCode() const;

    // Shows a phone's robot colour on the phone (`colour` "#rrggbb", or "none" when its robot
    // left). `device`: the phone source's own device number.
    void Paint(int device, const std::string& colour);
    // The dark modules of the QR code of `text`, row by row, size × size; empty when it
    // cannot be encoded.
    struct QrCode
    {
        int size = 0;
        std::vector<bool> dark;
    };
    static QrCode Encode(const std::string& text);

private:
    Settings settings;
    std::string pageFolder;
    PhoneLobby lobby;
    PhoneServer server;
};
