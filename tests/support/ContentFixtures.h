#pragma once

#include "support/TempFolder.h"

#include <SFML/Graphics/Image.hpp>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// Tiny content files made by the tests themselves.

// A PNG of one colour.
inline bool WritePng(const std::filesystem::path& file, unsigned width, unsigned height,
                     sf::Color colour)
{
    std::filesystem::create_directories(file.parent_path());
    sf::Image image;
    image.create(width, height, colour);
    return image.saveToFile(file.string());
}

// A short mono 16-bit PCM WAV of silence.
inline void WriteWav(const std::filesystem::path& file, std::uint32_t samples = 441)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    const auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t rate = 44100;
    out << "RIFF";
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
    {
        u16(0);
    }
}

// A font file from the system (the game ships the same family).
inline const char* SystemFont()
{
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// Makes the game read its mice from a script with the given text.
inline void WriteMouseScript(const TempFolder& game, const std::string& script)
{
    game.Write("Config/MouseKit.ini", "[MouseKit]\nBackend = script\nScript = Config/Mice.txt\n");
    game.Write("Config/Mice.txt", script);
}

// A whole small game folder: settings for a 960 x 540 window, two pre-loading lists
// (one missing), a start-up screen covering the top-left quarter of the field, a game
// list, a sound, a font and one animation file.
inline void WriteSmallGame(const TempFolder& game)
{
    WriteMouseScript(game, "mouse Left hand\nmouse Right hand\n");
    game.Write("Config/Settings.ini",
               "[Window]\nScreenWidth=960\nScreenHeight=540\nFullscreen=0\n");
    game.Write("Config/Content.ini",
               "[PreLoading]\nb = Content/Missing.txt\na = Content\\Startup.txt\n"
               "[Game]\nlevel = Content/Level.txt\n");
    game.Write("Content/Startup.txt", "StartupScreen Content/Gfx/startup.png\n");
    game.Write("Content/Level.txt", "Arena Content/Gfx/arena.png\n");
    game.Write("Content/SFX/SoundEffects.txt", "PHSkjut Content/SFX/shot.wav\n");
    game.Write("Content/Fonts/Fonts.txt", std::string("tempFont ") + SystemFont() + "\n");
    game.Write(
        "Content/Animations/Arena.xml",
        "<A><Animations><Animation Id=\"glow\" PosInSpriteSheetX=\"0\" PosInSpriteSheetY=\"0\" "
        "Columns=\"1\" Frames=\"1\" FrameWidth=\"2\" FrameHeight=\"2\" xPivot=\"0\" "
        "yPivot=\"0\" Delay=\"1\" Loop=\"1\"/></Animations></A>");
    WritePng(game.path / "Content/Gfx/startup.png", 960, 540, sf::Color(255, 0, 255));
    WritePng(game.path / "Content/Gfx/arena.png", 4, 4, sf::Color::Blue);
    WriteWav(game.path / "Content/SFX/shot.wav");
}

// What the small game prints while it loads: the mice, then the lists in sorted key order.
inline std::string SmallGameMessages()
{
    return "Mouse Devices: \n0: Left hand\n1: Right hand\n"
           "[ContentManager]: Loaded Image: Content/Gfx/startup.png with alias: StartupScreen\n"
           "[ContentManager]: Content/Missing.txt not found! Can't load images...\n"
           "[ContentManager]: Loaded Image: Content/Gfx/arena.png with alias: Arena\n"
           "[ContentManager]: Loaded Sound: Content/SFX/shot.wav with alias: PHSkjut\n"
           "[ContentManager]: Loaded Font: " +
           std::string(SystemFont()) + " with alias: tempFont\n";
}
