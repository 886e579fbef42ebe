// Feeds arbitrary bytes to the bots' settings reader as "Bots.ini": whatever it holds, the
// settings come out within their ranges and every problem is named on a line of its own.
#include "bots/BotSettings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace
{
bool OneLineEach(const std::string& problems)
{
    std::istringstream lines(problems);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.rfind(BotSettings::SettingsName + std::string(": "), 0) != 0 ||
            line.find('\r') != std::string::npos)
        {
            return false;
        }
    }
    return problems.empty() || problems.back() == '\n';
}

bool Within(float value, float lowest, float highest)
{
    return std::isfinite(value) && value >= lowest && value <= highest;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    IniFile file;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    file.Read(in);
    std::ostringstream problems;
    const BotSettings settings = BotSettings::Read(file, problems);

    const bool demoFits =
        settings.demoBots == 0 ||
        (settings.demoBots >= 2 && settings.demoBots <= BotSettings::MostBots + 1);
    bool levelsFit = settings.Level(settings.level).name == settings.level;
    for (const BotLevel& level : settings.Levels())
    {
        levelsFit = levelsFit && Within(level.reactionTime, 0.0f, 1000.0f) &&
                    Within(level.aimError, 0.0f, 90.0f) && Within(level.handSpeed, 5.0f, 1000.0f) &&
                    Within(level.edgeMargin, 0.2f, 0.95f) &&
                    Within(level.pushAdvantage, 0.1f, 10.0f) && Within(level.charging, 0.0f, 1.0f);
    }
    if (!demoFits || !levelsFit || !Within(settings.thinkingDelay, 10.0f, 1000.0f) ||
        !OneLineEach(problems.str()))
    {
        std::abort();
    }
    return 0;
}
