#include "Core/PlayerSettings.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/DeviceCheck.h"
#include "app/GameFolder.h"
#include "app/HostSystem.h"
#include "input/mousekit/MouseKit.h"
#include "match/ArenaChoice.h"
#include "match/MatchReplay.h"
#include "match/PlayState.h"
#include "match/Scoreboard.h"
#include "menu/StartMeny.h"
#include "platform/Process.h"

#include <iostream>
#include <system_error>

namespace
{
// Makes the game's data folder the working directory: the game opens every file relative
// to it. Says why when it cannot.
bool EnterGameFolder(const std::filesystem::path& executable, const CommandLine& command)
{
    const GameFolder folder = GameFolder::Find(executable, command.dataFolder);
    if (!folder.Found())
    {
        std::cout << folder.Complaint() << std::flush;
        return false;
    }
    std::error_code error;
    std::filesystem::current_path(folder.Path(), error);
    if (error)
    {
        std::cout << "Error: Couldn't enter the game's data folder " << folder.Path().string()
                  << ": " << error.message() << ".\n"
                  << std::flush;
        return false;
    }
    return true;
}

// The device check works without the game's data: only whether the X server's test
// devices count comes from the mouse kit's settings, when they can be found.
int CheckDevices(const CommandLine& command)
{
    const GameFolder folder = GameFolder::Find(Process::Executable(), command.dataFolder);
    std::error_code error;
    if (folder.Found())
    {
        std::filesystem::current_path(folder.Path(), error);
    }
    const bool virtualDevices =
        MouseKit::ReadSettings(PlayerSettings::ForThisPlayer().Read(MouseKit::SettingsName))
            .virtualDevices;
    DeviceCheck::Print(std::cout, DeviceCheck::Look(virtualDevices));
    return 0;
}
} // namespace

int main(int argc, char* argv[])
{
    HostSystem::KeepRunningWithoutReader();
    const CommandLine command = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (command.action == CommandLine::Action::ListDevices)
    {
        return CheckDevices(command);
    }
    if (command.action != CommandLine::Action::Play)
    {
        return command.Answer(std::cout, std::cerr);
    }
    // A replay named from where the game was started.
    std::error_code error;
    const std::filesystem::path replayFile =
        command.replayFile.empty() ? command.replayFile
                                   : std::filesystem::absolute(command.replayFile, error);
    if (!EnterGameFolder(Process::Executable(), command))
    {
        return Application::StartupFailed;
    }
    if (!replayFile.empty())
    {
        std::unique_ptr<MatchReplay> replay =
            MatchReplay::Load(replayFile.string(), MatchReplay::Afterwards::Quit);
        if (!replay)
        {
            return Application::StartupFailed;
        }
        Application watching(
            [&replay](BotTeam&, const ReplayShelf&, MenuPhones) -> std::unique_ptr<BaseState>
            { return replay ? std::make_unique<PlayState>(std::move(replay)) : nullptr; },
            command.window, 0, Application::Phones::None);
        return watching.Run();
    }
    // The evening's wins, for as long as the game runs.
    const IniFile settings = PlayerSettings::ForThisPlayer().Read("Settings.ini");
    Scoreboard scores(command.firstTo.value_or(Scoreboard::ReadFirstTo(settings)),
                      Scoreboard::ReadKeepColours(settings));
    // The arena of the next match, chosen in the menu's yard or moved on after each match.
    ArenaChoice arenas(IniFile("Config/Gameplay.ini"), ArenaChoice::ReadRotate(settings));
    Application game(
        [&scores, &arenas](BotTeam& bots, const ReplayShelf& shelf, MenuPhones phones)
        { return std::make_unique<StartMeny>(&bots, &shelf, &scores, &arenas, phones); },
        command.window, command.bots,
        command.phones ? Application::Phones::OpenAtStart : Application::Phones::AsSettingsSay);
    return game.Run();
}
