/*
 * Plays mouse input from a text script in place of real devices. Init reads the whole script into
 * a list of names and a queue of events sorted by time, and Poll then hands out those that are
 * due. Time comes either from a clock in milliseconds or from a fixed step, in which case it
 * advances each time Poll returns false. Init must come before polling, and it begins with Quit,
 * so a second Init replays the script from its start.
 */
#include "input/mousekit/ScriptBackend.h"

#include "Core/GameFile.h"
#include "Core/GamePath.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <sstream>

namespace
{
constexpr std::size_t MaxNameLength = 255;

// A button by its name or number, or -1.
int ButtonItem(const std::string& word)
{
    // The position in this list is the item number, so "side" and "3" both give 3.
    const char* names[] = {"left", "right", "middle", "side", "extra"};
    for (int item = 0; item < 5; ++item)
    {
        if (word == names[item] || word == std::to_string(item))
        {
            return item;
        }
    }
    return -1;
}

// Reads a whole-number word; false when the word is anything else.
bool ReadNumber(std::istringstream& in, long long& number)
{
    std::string word;
    if (!(in >> word))
    {
        return false;
    }
    char* end = nullptr;
    number = std::strtoll(word.c_str(), &end, 10);
    // The whole word must be a number, so "12x" is refused. The range test also catches overflow,
    // where strtoll returns its own limits, and lets callers narrow the result to int.
    return end != word.c_str() && *end == '\0' && number > INT_MIN && number < INT_MAX;
}
} // namespace

ScriptBackend::ScriptBackend(std::string scriptPath, Clock clock)
    : path(std::move(scriptPath)), now(std::move(clock))
{
}

// With a frame time above 0 the clock is never asked, so playback depends only on how often Poll
// runs dry.
ScriptBackend::ScriptBackend(std::string scriptPath, double frameTime)
    : path(std::move(scriptPath)), frameStep(frameTime)
{
}

ScriptBackend::Clock ScriptBackend::SteadyClock()
{
    return []
    {
        using namespace std::chrono;
        return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    };
}

int ScriptBackend::Init()
{
    Quit();
    std::string text;
    opened = GameFile::ReadOrSay(GamePath(path), GameFile::Kind::Script, text);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
    {
        // The comment is cut off before parsing, so a mouse's name cannot contain '#'.
        ReadLine(line.substr(0, line.find('#')));
    }
    // Lines may stand in any order in the script; a stable sort keeps events of the same time in
    // the order they were written.
    std::stable_sort(events.begin(), events.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.at < b.at; });
    return static_cast<int>(names.size());
}

void ScriptBackend::ReadLine(const std::string& line)
{
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "mouse")
    {
        std::string name;
        std::getline(in >> std::ws, name);
        // A script with Windows line endings leaves a '\r' here, as getline takes the rest of the
        // line; words read with >> drop it as white space.
        if (!name.empty() && name.back() == '\r')
        {
            name.pop_back();
        }
        // Mice are numbered from 0 in the order of their lines, and a nameless one still takes a
        // number.
        names.push_back(name.substr(0, MaxNameLength));
        return;
    }
    long long at = 0;
    long long device = 0;
    if (word != "at" || !ReadNumber(in, at) || at < 0 || !(in >> word) || !ReadNumber(in, device))
    {
        // A line that does not parse is skipped without a message, and blank lines end here too.
        return;
    }
    long long first = 0;
    long long second = 0;
    std::string button;
    const double when = static_cast<double>(at);
    const int mouse = static_cast<int>(device);
    if (word == "move" && ReadNumber(in, first) && ReadNumber(in, second))
    {
        AddEvent(when, MouseEventKind::RelativeMotion, mouse, 0, static_cast<int>(first));
        AddEvent(when, MouseEventKind::RelativeMotion, mouse, 1, static_cast<int>(second));
    }
    else if ((word == "press" || word == "release") && in >> button && ButtonItem(button) >= 0)
    {
        AddEvent(when, MouseEventKind::Button, mouse, ButtonItem(button), word == "press" ? 1 : 0);
    }
    else if (word == "wheel" && ReadNumber(in, first))
    {
        AddEvent(when, MouseEventKind::Scroll, mouse, 0, static_cast<int>(first));
    }
    else if (word == "unplug")
    {
        AddEvent(when, MouseEventKind::Disconnect, mouse, 0, 0);
    }
}

void ScriptBackend::AddEvent(double at, MouseEventKind kind, int device, int item, int value)
{
    // Motion of 0 is no motion; devices never report it.
    if (kind == MouseEventKind::RelativeMotion && value == 0)
    {
        return;
    }
    events.push_back({at, MouseEvent{kind, device, item, value}});
}

std::string ScriptBackend::DeviceName(int device) const
{
    if (device < 0 || device >= static_cast<int>(names.size()))
    {
        return UnnamedDevice;
    }
    const std::string& name = names[static_cast<std::size_t>(device)];
    return name.empty() ? UnnamedDevice : name;
}

bool ScriptBackend::Poll(MouseEvent& event)
{
    // Time runs from the first poll, so the script does not depend on how long the
    // game took to load.
    if (!started)
    {
        started = true;
        start = frameStep > 0.0 ? 0.0 : now();
    }
    // Fixed steps must be drained until Poll returns false: with a step of 16, an event at 20
    // waits through the rounds at 0 and 16 and comes out in the one at 32.
    const double elapsed = frameStep > 0.0 ? playedTime : now() - start;
    while (!events.empty() && events.front().at <= elapsed)
    {
        event = events.front().event;
        if (frameStep <= 0.0)
        {
            // Stamped with its scripted moment, not the moment of the poll: with a start of 5000
            // and an event at 20 the stamp is 5020 ms, even if it is polled at 5033.
            event.time = std::chrono::duration_cast<EventTime>(
                std::chrono::duration<double, std::milli>(start + events.front().at));
        }
        events.pop_front();
        // Events for undeclared mice are dropped here and not while reading, so a mouse's line may
        // follow the events that use it.
        if (event.device >= 0 && event.device < static_cast<int>(names.size()))
        {
            return true;
        }
    }
    playedTime += frameStep;
    return false;
}

void ScriptBackend::Quit()
{
    names.clear();
    events.clear();
    // Makes the next poll take a new start time.
    started = false;
    playedTime = 0.0;
    opened = false;
}

std::string ScriptBackend::Diagnosis() const
{
    if (!opened)
    {
        return "the mouse script \"" + path + "\" could not be read";
    }
    return names.empty() ? "the mouse script \"" + path + "\" declares no mouse" : "";
}
