// The phone room's settings and the QR code of its address.
#include "phones/PhoneRoom.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
PhoneRoom::Settings SettingsOf(const std::string& text)
{
    IniFile file;
    file.ReadText(text);
    return PhoneRoom::ReadSettings(file);
}

TEST(PhoneRoomSettings, OpenAndPortOrTheirDefaults)
{
    struct Case
    {
        const char* text;
        bool open;
        int port;
    };
    for (const Case& setting : {
             Case{"", false, 7777},
             Case{"[Phones]\nOpen = 1\n", true, 7777},
             Case{"[Phones]\nOpen = 0\nPort = 8080\n", false, 8080},
             Case{"[Phones]\nOpen = yes\n", false, 7777},
             Case{"[Phones]\nOpen = 2\n", false, 7777},
             Case{"[Phones]\nPort = 1024\n", false, 1024},
             Case{"[Phones]\nPort = 65535\n", false, 65535},
             Case{"[Phones]\nPort = 1023\n", false, 7777},
             Case{"[Phones]\nPort = 65536\n", false, 7777},
             Case{"[Phones]\nPort = 0\n", false, 7777},
             Case{"[Phones]\nPort = -8080\n", false, 7777},
             Case{"[Phones]\nPort = 80a\n", false, 7777},
             Case{"[Phones]\nPort = many\n", false, 7777},
             Case{"[Other]\nOpen = 1\nPort = 8080\n", false, 7777},
         })
    {
        const PhoneRoom::Settings settings = SettingsOf(setting.text);
        EXPECT_EQ(settings.openAtStart, setting.open) << setting.text;
        EXPECT_EQ(settings.port, setting.port) << setting.text;
        EXPECT_EQ(settings.listenAddress, "0.0.0.0") << setting.text;
    }
}

// A finder pattern's ring of 7 × 7 modules: dark border, light ring, dark 3 × 3 core.
bool FinderAt(const PhoneRoom::QrCode& code, int left, int top)
{
    for (int row = 0; row < 7; ++row)
    {
        for (int column = 0; column < 7; ++column)
        {
            const int ring = std::max(std::abs(row - 3), std::abs(column - 3));
            const bool dark = ring != 2;
            const auto module = static_cast<std::size_t>((top + row) * code.size + left + column);
            if (code.dark[module] != dark)
            {
                return false;
            }
        }
    }
    return true;
}

TEST(PhoneRoomQrCode, ASquareWithItsThreeFinders)
{
    for (const std::string& text :
         {std::string("http://192.168.1.20:7777/?code=1234"), std::string("x"),
          "http://172.16.200.201:65535/?code=0042" + std::string(200, '#')})
    {
        const PhoneRoom::QrCode code = PhoneRoom::Encode(text);
        ASSERT_GE(code.size, 21) << text;
        EXPECT_EQ((code.size - 21) % 4, 0) << "sizes go 21, 25, 29 ...";
        ASSERT_EQ(code.dark.size(), static_cast<std::size_t>(code.size * code.size));
        EXPECT_TRUE(FinderAt(code, 0, 0)) << text;
        EXPECT_TRUE(FinderAt(code, code.size - 7, 0)) << text;
        EXPECT_TRUE(FinderAt(code, 0, code.size - 7)) << text;
        EXPECT_FALSE(FinderAt(code, code.size - 7, code.size - 7)) << "no fourth finder";
    }
    EXPECT_GT(PhoneRoom::Encode(std::string(300, 'a')).size, PhoneRoom::Encode("a").size)
        << "more text, more modules";
}

TEST(PhoneRoomQrCode, TooMuchTextGivesNoCode)
{
    const PhoneRoom::QrCode code = PhoneRoom::Encode(std::string(4000, 'a'));
    EXPECT_EQ(code.size, 0);
    EXPECT_TRUE(code.dark.empty());
}
} // namespace
