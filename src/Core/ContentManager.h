#pragma once

#include "Core/ContentImage.h"
#include "Core/ImagePrefetch.h"
#include "Core/SpriteAnimation.h"
#include "Core/WaveFile.h"

#include <SFML/Audio/SoundBuffer.hpp>
#include <SFML/Graphics/Font.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sf
{
class RenderTarget;
}

// Owns every picture, sound, font and animation definition of the game under short
// names (aliases), loaded from list files at start-up, and hands them out by alias.
class ContentManager
{
public:
    ContentManager() = default;
    ~ContentManager();
    ContentManager(const ContentManager&) = delete;
    ContentManager& operator=(const ContentManager&) = delete;

    void LoadImageList(const std::string& path);
    void LoadSoundList(const std::string& path);
    void LoadFontList(const std::string& path);

    // Pictures decoded ahead; LoadImage takes them from there. None ends it.
    void Prefetch(std::unique_ptr<ImagePrefetch> pictures) { prefetch = std::move(pictures); }

    // Each loads one file under an alias; false when the file failed to load (a sound
    // also when the game has no sound device). The first object loaded under an alias
    // stays.
    bool LoadImage(const std::string& alias, const std::string& path);
    bool LoadSound(const std::string& alias, const std::string& path);
    bool LoadFont(const std::string& alias, const std::string& path);

    // The object kept under the alias, or none. It lives as long as the manager.
    const ContentImage* GetImage(const std::string& alias) const;
    // A sound's buffer is made when first asked for: until then the sound is kept as its
    // samples alone, where a buffer would hold them twice (the audio library's copy and the
    // sound device's).
    const sf::SoundBuffer* GetSoundBuffer(const std::string& alias) const;
    bool HasSound(const std::string& alias) const { return sounds.count(alias) != 0; }
    // Whether the sound's own buffer has been made.
    bool SoundBufferMade(const std::string& alias) const;
    // Fills `into` with the sound's samples without making its buffer (for sounds played one
    // at a time through a buffer of their player's); false when no such sound is loaded.
    bool CopySound(const std::string& alias, sf::SoundBuffer& into) const;
    const sf::Font* GetFont(const std::string& alias) const;

    // Reads the animation file of every loaded image; the animations draw into `window`.
    // An animation is made, and its sheet put on the graphics card, when first handed out.
    void LoadAnimations(sf::RenderTarget* window);
    // A new copy of an animation of a sheet, read from its file when not known yet.
    // An animation that exists nowhere comes back empty (it draws nothing).
    std::unique_ptr<SpriteAnimation>
    GetAnimation(const std::string& id, const std::string& imageAlias, sf::RenderTarget* window);
    // New copies of every animation read at start-up for a sheet, in Id order.
    std::vector<std::unique_ptr<SpriteAnimation>>
    GetAnimations(const std::string& imageAlias) const;

    // Takes the picture's texture off the graphics card until it is drawn again (for a
    // picture shown once); nothing showing it may be drawn meanwhile.
    void ReleaseTexture(const std::string& alias);

    // Releases all content.
    void Unload();

    // The check of the graphics card's largest texture. Prints why the game cannot
    // run and returns false when it is below what the game's sheets need.
    static bool CheckTextureSize(unsigned int maxTextureSize);
    static constexpr unsigned int RequiredTextureSize = 4096;

    // Size at which fonts prepare their glyphs.
    static constexpr unsigned int FontSize = 30;

private:
    // An animation read from its file, and the animation made from it once asked for.
    struct StoredAnimation
    {
        AnimationDefinition definition;
        std::string sheetAlias;
        // Empty for one read when first asked for: GetAnimations lists only those of
        // LoadAnimations.
        std::string listedUnder;
        sf::RenderTarget* window;
        std::unique_ptr<SpriteAnimation> made;
    };
    const SpriteAnimation& Made(StoredAnimation& stored) const;

    std::map<std::string, std::unique_ptr<ContentImage>> images;
    // Mutable: handing out copies makes the stored animations they copy.
    mutable std::map<std::string, StoredAnimation> animations;
    // A sound as read from its file; one of the two is set (the samples of a plain WAV
    // file until its buffer is made).
    struct StoredSound
    {
        mutable std::unique_ptr<WaveFile> samples;
        mutable std::unique_ptr<sf::SoundBuffer> buffer;
    };
    std::map<std::string, StoredSound> sounds;
    std::map<std::string, std::unique_ptr<sf::Font>> fonts;
    std::unique_ptr<ImagePrefetch> prefetch;
};
