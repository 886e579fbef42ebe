/*
 * Keeps clips grouped by event name and speaks one at a time through a single sound and buffer.
 * Load fills the table through AddClip; Play filters an event's clips with Fits, picks one at
 * random and copies its samples into the buffer. The current clip is a plain pointer into the
 * table, so it is good only until the next Load.
 */
#include "match/Commentator.h"

#include "Core/ContentManager.h"
#include "Core/DefinitionFiles.h"
#include "Core/IniFile.h"

#include <cstdlib>

Commentator::Commentator(const ContentManager* contentManager, SecondsClock& clock)
    : content(contentManager)
{
    std::srand(static_cast<unsigned>(clock.Seconds()));
    voice.setLoop(false);
    voice.setPitch(1.0f);
    voice.setVolume(100.0f);
}

Commentator::~Commentator()
{
    voice.stop();
}

void Commentator::Load(const std::string& path)
{
    voice.stop();
    clips.clear();
    // The clip it pointed to was destroyed with the table.
    currentClip = nullptr;
    for (const auto& [eventName, keys] : DefinitionFiles::Read(path))
    {
        for (const auto& [alias, playerNumber] : keys)
        {
            AddClip(eventName, alias, ToInt(playerNumber));
        }
    }
}

void Commentator::AddClip(const std::string& eventName, const std::string& alias, int playerNumber)
{
    if (!content || !content->HasSound(alias))
    {
        return;
    }
    clips[eventName].push_back(
        std::make_unique<CommentatorClip>(CommentatorClip{eventName, playerNumber, alias}));
}

const std::vector<std::unique_ptr<CommentatorClip>>&
Commentator::Clips(const std::string& eventName) const
{
    // Static, so the reference returned for an unknown event outlives the call.
    static const std::vector<std::unique_ptr<CommentatorClip>> none;
    const auto found = clips.find(eventName);
    return found == clips.end() ? none : found->second;
}

void Commentator::Play(const std::string& eventName, int playerNumber)
{
    // One voice at a time: what is asked for over it is dropped, not queued.
    if (currentClip)
    {
        if (voice.getStatus() == sf::Sound::Playing)
        {
            return;
        }
        currentClip = nullptr;
    }
    std::vector<CommentatorClip*> fitting;
    for (const auto& clip : Clips(eventName))
    {
        if (Fits(*clip, playerNumber))
        {
            fitting.push_back(clip.get());
        }
    }
    if (fitting.empty())
    {
        return;
    }
    // The list isn't empty here, so the modulo has a divisor: with 3 clips, a random 7 picks index
    // 1.
    currentClip = fitting[static_cast<std::size_t>(std::rand()) % fitting.size()];
    voice.stop();
    // The voice lets go of the buffer before its samples are replaced. If the copy fails, nothing
    // is heard and the next Play starts afresh.
    voice.resetBuffer();
    if (content->CopySound(currentClip->soundAlias, spoken))
    {
        voice.setBuffer(spoken);
        voice.play();
    }
}

void Commentator::Hold(bool held)
{
    // Only a paused voice is resumed; playing a stopped one would repeat its clip from the start.
    if (held && voice.getStatus() == sf::Sound::Playing)
    {
        voice.pause();
    }
    else if (!held && voice.getStatus() == sf::Sound::Paused)
    {
        voice.play();
    }
}

// A clip about anyone fits every request; one about a player only a request for that player.
bool Commentator::Fits(const CommentatorClip& clip, int playerNumber)
{
    if (clip.playerNumber < 0)
    {
        return true;
    }
    return playerNumber >= 0 && clip.playerNumber == playerNumber;
}
