#pragma once

#include "Core/SecondsClock.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ContentManager;

// One spoken line: the moment it belongs to, the player it is about (-1: anyone) and the
// alias of its sound.
struct CommentatorClip
{
    std::string eventName;
    int playerNumber = -1;
    std::string soundAlias;
};

// Speaks a random fitting clip for a moment of the match, one at a time: a clip asked
// for while another plays is dropped. Only the clip speaking is made into a sound: the
// others stay samples in the content.
class Commentator
{
public:
    // Seeds the shared random generator with `clock`'s seconds.
    explicit Commentator(const ContentManager* content, SecondsClock& clock = SecondsClock::Wall());
    Commentator(const Commentator&) = delete;
    Commentator& operator=(const Commentator&) = delete;
    ~Commentator();

    // Reads the clips of a commentator file, or of its last good copy once it has gone; keys
    // that name no loaded sound are skipped.
    void Load(const std::string& path);
    void Play(const std::string& eventName, int playerNumber);

    const CommentatorClip* CurrentClip() const { return currentClip; }
    // What speaks the current clip.
    const sf::Sound& Voice() const { return voice; }
    // Ends the clip speaking now, as if it had played out.
    void Hush() { voice.stop(); }
    // Holds the clip speaking where it is (a paused match), or lets it go on from there.
    void Hold(bool held);
    // The clips of one moment, in load order (none: empty).
    const std::vector<std::unique_ptr<CommentatorClip>>& Clips(const std::string& eventName) const;

private:
    // Adds a clip on the sound under `alias`; none when no such sound is loaded.
    void AddClip(const std::string& eventName, const std::string& alias, int playerNumber);
    static bool Fits(const CommentatorClip& clip, int playerNumber);

    const ContentManager* content;
    std::map<std::string, std::vector<std::unique_ptr<CommentatorClip>>> clips;
    CommentatorClip* currentClip = nullptr;
    sf::SoundBuffer spoken; // the current clip's samples
    sf::Sound voice;
};
