#include "match/Commentator.h"

#include "Core/ContentManager.h"
#include "Core/DefinitionFiles.h"
#include "Core/IniFile.h"

#include <cstdlib>

Commentator::Commentator(const ContentManager* contentManager, SecondsClock& clock)
    : content(contentManager)
{
    std::srand(static_cast<unsigned>(clock.Seconds()));
}

Commentator::~Commentator()
{
    for (auto& [eventName, eventClips] : clips)
    {
        for (auto& clip : eventClips)
        {
            clip->sound.stop();
        }
    }
}

void Commentator::Load(const std::string& path)
{
    clips.clear();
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
    const sf::SoundBuffer* buffer = content ? content->GetSoundBuffer(alias) : nullptr;
    if (!buffer)
    {
        return;
    }
    auto clip = std::make_unique<CommentatorClip>();
    clip->eventName = eventName;
    clip->playerNumber = playerNumber;
    clip->sound.setBuffer(*buffer);
    clip->sound.setLoop(false);
    clip->sound.setPitch(1.0f);
    clip->sound.setVolume(100.0f);
    clips[eventName].push_back(std::move(clip));
}

const std::vector<std::unique_ptr<CommentatorClip>>&
Commentator::Clips(const std::string& eventName) const
{
    static const std::vector<std::unique_ptr<CommentatorClip>> none;
    const auto found = clips.find(eventName);
    return found == clips.end() ? none : found->second;
}

void Commentator::Play(const std::string& eventName, int playerNumber)
{
    // One voice at a time: what is asked for over it is dropped, not queued.
    if (currentClip)
    {
        if (currentClip->sound.getStatus() == sf::Sound::Playing)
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
    currentClip = fitting[static_cast<std::size_t>(std::rand()) % fitting.size()];
    currentClip->sound.stop();
    currentClip->sound.play();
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
