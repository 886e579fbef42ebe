#include "bots/BotMatchPlayer.h"

#include "Core/IniFile.h"
#include "app/Application.h"
#include "bots/ArenaShape.h"
#include "bots/BotTeam.h"
#include "input/InputManager.h"
#include "match/ArenaChoice.h"
#include "match/GamePlay.h"
#include "match/LevelLoader.h"
#include "match/PlayState.h"
#include "menu/StartMeny.h"
#include "players/Player.h"
#include "state/StateManager.h"
#include "support/FakeMouseKit.h"
#include "world/EntityFlags.h"

#include <SFML/Graphics/View.hpp>
#include <ctime>
#include <sstream>

namespace
{
// The game's window settings in a small window: nothing is drawn, the window only gives
// the content its graphics context.
constexpr unsigned WindowWidth = 320;
constexpr unsigned WindowHeight = 180;
// The start delay and the countdown take a few seconds; a match that has not begun by
// then never will.
constexpr float LongestStart = 30000.0f;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

bool InPlay(const Player& robot)
{
    return robot.Has(EntityFlags::Active) && !robot.Has(EntityFlags::NoCollide);
}

// The bots' settings as the game folder ships them, with as many demo bots as asked for.
BotSettings ShippedSettings(int demoBots)
{
    std::ostringstream problems;
    BotSettings settings = BotSettings::Read(IniFile("Config/Bots.ini"), problems);
    settings.demoBots = demoBots;
    return settings;
}

// The platform as PlayState shows it to the bots.
ArenaShape MeasuredArena(ContentManager& content, const std::string& section)
{
    ArenaShape arena = ArenaShape::FromLevelFile(section);
    const std::string mask = LevelLoader::LoadLevelSettings(section).deathZone;
    if (const ContentImage* deathZone = content.GetImage(mask))
    {
        arena = arena.MeasuredOn(deathZone->Mask());
    }
    return arena;
}

// One match's states, bots and input, made in the order the game makes them.
class Session
{
public:
    Session(sf::RenderWindow& gameWindow, ContentManager& contentManager,
            const BotMatchPlan& matchPlan)
        : window(gameWindow), content(contentManager),
          input(std::make_unique<FakeMouseKit>(NoMice())),
          bots(input,
               ShippedSettings(matchPlan.demo ? static_cast<int>(matchPlan.levels.size()) : 0),
               matchPlan.seed),
          arenas(IniFile("Config/Gameplay.ini")), manager(window, content, input), plan(matchPlan)
    {
        arenas.Choose(plan.arena);
        // Bots arrive as mice plugged in after the start, as they do in the game.
        input.Init();
        if (plan.demo)
        {
            bots.AddDemoBots();
        }
        for (const std::string& level : plan.demo ? NoMice() : plan.levels)
        {
            bots.Add(level);
        }
        manager.SetMusicVolume(0.0f);
    }

    // The bots join in a real start menu; then the match takes its robots over. Both run in
    // the game's own steps, without drawing.
    bool Join()
    {
        manager.RequestState(std::make_unique<StartMeny>(&bots));
        manager.RunSteps(1);
        const auto* menu = dynamic_cast<const StartMeny*>(manager.GetCurrentState());
        if (!menu)
        {
            return false;
        }
        // A match the menu asks for itself gives way to the one asked for here.
        for (float t = BotMatchPlayer::FrameTime;
             t < BotMatchPlayer::JoiningTime && !AllJoined(*menu) && !manager.HasPendingState();
             t += BotMatchPlayer::FrameTime)
        {
            manager.RunSteps(1);
        }
        const bool joined = AllJoined(*menu);
        manager.RequestState(std::make_unique<PlayState>(menu->JoinedPlayers(),
                                                         plan.timeThinking ? nullptr : &bots, false,
                                                         nullptr, nullptr, &arenas));
        return joined;
    }

    bool Start()
    {
        for (float t = 0.0f; t < LongestStart; t += BotMatchPlayer::FrameTime)
        {
            if (match && match->Phase() == MatchPhase::Playing && !Rules().countdownRunning)
            {
                return true;
            }
            Step();
            if (!match)
            {
                TakeMatchOver();
            }
        }
        return false;
    }

    void Play(BotMatchResult& result)
    {
        std::vector<bool> fallen(Rules().Players().size(), false);
        while (result.length < plan.limit)
        {
            Step();
            result.length += BotMatchPlayer::FrameTime;
            NoteFalls(result, fallen);
            if (!Rules().won)
            {
                continue;
            }
            if (plan.solo && !Rules().draw)
            {
                // Alone, the bot is the winner at once; it plays on all the same.
                Rules().won = false;
                continue;
            }
            result.finished = true;
            result.draw = Rules().draw;
            result.winnerSeat = result.draw ? -1 : WinnerSeat();
            return;
        }
    }

    double thinkSeconds = 0.0;
    long thinkCalls = 0;

private:
    static std::vector<std::string> NoMice() { return {}; }

    bool AllJoined(const StartMeny& menu) const
    {
        return menu.JoinedPlayers().size() == plan.levels.size();
    }

    GamePlay& Rules() { return *match->GetGamePlay(); }

    // The match the menu switched to in the last step; the bots that are timed watch it.
    void TakeMatchOver()
    {
        match = dynamic_cast<PlayState*>(manager.GetCurrentState());
        if (match && plan.timeThinking)
        {
            bots.WatchArena(*match->GetEntityManager(), MeasuredArena(content, plan.arena));
        }
    }

    void Step()
    {
        if (plan.timeThinking && match)
        {
            const double before = ThreadSeconds();
            bots.Think(BotMatchPlayer::FrameTime);
            thinkSeconds += ThreadSeconds() - before;
            ++thinkCalls;
        }
        manager.RunSteps(1);
    }

    int SeatOf(const Player& robot)
    {
        for (int seat = 0; seat < input.GetMouseCount(); ++seat)
        {
            if (input.GetMouse(seat) == robot.mouse)
            {
                return seat;
            }
        }
        return -1;
    }

    int WinnerSeat()
    {
        for (const Player* robot : Rules().Players())
        {
            if (InPlay(*robot))
            {
                return SeatOf(*robot);
            }
        }
        return -1;
    }

    void NoteFalls(BotMatchResult& result, std::vector<bool>& fallen)
    {
        const std::vector<Player*>& robots = Rules().Players();
        for (std::size_t n = 0; n < robots.size(); ++n)
        {
            // Bullets leave a robot at least 1 energy: only the void empties it.
            if (!fallen[n] && robots[n]->energy <= 0.0f)
            {
                fallen[n] = true;
                result.falls.push_back(result.length);
                result.fallenSeats.push_back(SeatOf(*robots[n]));
            }
        }
    }

    sf::RenderWindow& window;
    ContentManager& content;
    InputManager input;
    BotTeam bots;
    ArenaChoice arenas; // outlives the states that read it
    StateManager manager;
    const BotMatchPlan& plan;
    PlayState* match = nullptr; // run by the manager once the menu has given way
};
} // namespace

BotMatchPlayer::BotMatchPlayer()
{
    IniSection windowSettings = IniFile("Config/Settings.ini").Section("Window");
    windowSettings.Value("ScreenWidth") = std::to_string(WindowWidth);
    windowSettings.Value("ScreenHeight") = std::to_string(WindowHeight);
    windowSettings.Value("Fullscreen") = "0";
    window = Application::CreateGameWindow(windowSettings);
    if (!window)
    {
        return;
    }
    window->setView(
        sf::View(sf::FloatRect(0.0f, 0.0f, Application::ViewWidth, Application::ViewHeight)));
    window->setMouseCursorVisible(false);
    Application::LoadContent(content, *window);
}

BotMatchPlayer::~BotMatchPlayer() = default;

BotMatchResult BotMatchPlayer::Play(const BotMatchPlan& plan)
{
    BotMatchResult result;
    if (!window)
    {
        return result;
    }
    Session session(*window, content, plan);
    result.joined = session.Join();
    if (session.Start())
    {
        session.Play(result);
    }
    result.thinkSeconds = session.thinkSeconds;
    result.thinkCalls = session.thinkCalls;
    return result;
}
