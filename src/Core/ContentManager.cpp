/*
 * Loads pictures, sounds and fonts under aliases, from lists or one by one, and hands them out by
 * alias until Unload drops them. A loader looks in its map before it opens a file, so the first
 * object under an alias stays and a repeat still counts as loaded. LoadAnimations goes through the
 * images loaded so far, so the image lists must come before it. Costly steps wait for first use: a
 * sound can stay as plain samples until GetSoundBuffer, and an animation stays a definition until
 * Made builds the object that GetAnimation and GetAnimations copy.
 */
#include "Core/ContentManager.h"

#include "Core/AnimationFile.h"
#include "Core/ContentList.h"
#include "Core/GameFile.h"
#include "Core/GamePath.h"
#include "Core/SoundDevice.h"
#include "Core/WaveFile.h"

#include <iostream>
#include <sstream>

namespace
{
const char* const Prefix = "[ContentManager]: ";

// Reads a list file; false when it cannot be opened.
bool ReadList(const std::string& path, std::vector<ContentList::Record>& records)
{
    std::string text;
    // On failure records stays as the caller passed it, so the empty vectors of the list loaders
    // make their loops load nothing.
    if (!GameFile::ReadOrSay(GamePath(path), GameFile::Kind::Settings, text))
    {
        return false;
    }
    std::istringstream in(text);
    records = ContentList::Read(in);
    return true;
}

void PrintLoaded(const char* kind, const std::string& path, const std::string& alias)
{
    std::cout << Prefix << "Loaded " << kind << ": " << path << " with alias: " << alias << '\n';
}

// Prepares the glyphs of the library's default character set at the game's size, so
// the first text drawn in a match does not stall on rendering them.
void PrepareGlyphs(const sf::Font& font)
{
    for (sf::Uint32 character = 32; character <= 254; ++character)
    {
        // Leaves out 127 to 159 and 165, so 189 glyphs are made: 95 from 32 to 126 and 94 from 160
        // to 254. The font caches glyphs by size, so text at another size is still rendered when
        // first drawn.
        if ((character <= 126 || character >= 160) && character != 165)
        {
            font.getGlyph(character, ContentManager::FontSize, false);
        }
    }
}
// Whether the audio library makes a buffer of the samples.
bool MakesABuffer(const WaveFile& wave)
{
    // LoadSound keeps bare samples only when this holds, since their buffer is made later, after
    // the sound has been reported as loaded.
    return !wave.Samples().empty() && wave.Channels() > 0 && wave.SampleRate() > 0;
}
} // namespace

ContentManager::~ContentManager()
{
    Unload();
}

void ContentManager::LoadImageList(const std::string& path)
{
    std::vector<ContentList::Record> records;
    if (!ReadList(path, records))
    {
        std::cout << Prefix << path << " not found! Can't load images...\n";
        return;
    }
    for (const ContentList::Record& record : records)
    {
        LoadImage(record.alias, record.path);
    }
}

void ContentManager::LoadSoundList(const std::string& path)
{
    std::vector<ContentList::Record> records;
    ReadList(path, records);
    for (const ContentList::Record& record : records)
    {
        LoadSound(record.alias, record.path);
    }
}

void ContentManager::LoadFontList(const std::string& path)
{
    std::vector<ContentList::Record> records;
    ReadList(path, records);
    for (const ContentList::Record& record : records)
    {
        LoadFont(record.alias, record.path);
    }
}

bool ContentManager::LoadImage(const std::string& alias, const std::string& path)
{
    // Checked before the prefetch is asked, so a repeated alias does not use up a decoded picture.
    if (images.count(alias) != 0)
    {
        std::cout << Prefix << alias << " already loaded!\n";
    }
    else
    {
        auto image = std::make_unique<ContentImage>();
        const std::string file = GamePath(path);
        // Take gives a picture away once and compares paths as plain text, so the prefetch must be
        // given paths in the form GamePath returns. A picture that could not be decoded ahead
        // comes back null and is loaded from its file, where a failure is reported.
        const std::unique_ptr<ImagePrefetch::Picture> decoded =
            prefetch ? prefetch->Take(file) : nullptr;
        if (!(decoded ? image->LoadFromFileBytes(std::move(decoded->file), std::move(decoded->mask))
                      : image->LoadFromFile(file)))
        {
            std::cout << Prefix << path << " failed to load!\n";
            return false;
        }
        images.emplace(alias, std::move(image));
    }
    PrintLoaded("Image", path, alias);
    return true;
}

bool ContentManager::LoadSound(const std::string& alias, const std::string& path)
{
    // Without a sound device a sound buffer could not be made without errors, nor played.
    if (!SoundDevice::Available())
    {
        return false;
    }
    if (sounds.count(alias) == 0)
    {
        const std::string file = GamePath(path);
        // Asked before WaveFile or the audio library opens the file. A missing file passes here
        // and fails in the loading below.
        if (!GameFile::MayOpen(file, GameFile::Kind::Sound))
        {
            return false;
        }
        StoredSound sound;
        auto wave = std::make_unique<WaveFile>();
        const bool read = wave->Read(file);
        // Usable samples are kept as they are; samples that were read but cannot be used, say with
        // zero channels, go to loadFromSamples; a file WaveFile cannot read goes to loadFromFile.
        // A stored sound thus has either samples or a buffer, which GetSoundBuffer and CopySound
        // rely on when they dereference samples.
        if (read && MakesABuffer(*wave))
        {
            sound.samples = std::move(wave);
        }
        else
        {
            // Made now, so that the audio library names what is wrong with the file.
            sound.buffer = std::make_unique<sf::SoundBuffer>();
            if (!(read ? sound.buffer->loadFromSamples(wave->Samples().data(),
                                                       wave->Samples().size(), wave->Channels(),
                                                       wave->SampleRate())
                       : sound.buffer->loadFromFile(file)))
            {
                return false;
            }
        }
        sounds.emplace(alias, std::move(sound));
    }
    PrintLoaded("Sound", path, alias);
    return true;
}

bool ContentManager::LoadFont(const std::string& alias, const std::string& path)
{
    if (fonts.count(alias) == 0)
    {
        auto font = std::make_unique<sf::Font>();
        if (!GameFile::MayOpen(GamePath(path), GameFile::Kind::Font) ||
            !font->loadFromFile(GamePath(path)))
        {
            return false;
        }
        PrepareGlyphs(*font);
        fonts.emplace(alias, std::move(font));
    }
    PrintLoaded("Font", path, alias);
    return true;
}

const ContentImage* ContentManager::GetImage(const std::string& alias) const
{
    const auto found = images.find(alias);
    return found == images.end() ? nullptr : found->second.get();
}

const sf::SoundBuffer* ContentManager::GetSoundBuffer(const std::string& alias) const
{
    const auto found = sounds.find(alias);
    if (found == sounds.end())
    {
        return nullptr;
    }
    const StoredSound& sound = found->second;
    // Runs once per sound: later requests return the same buffer. The samples are dropped only
    // after the library has copied them, as wave refers to them until then.
    if (!sound.buffer)
    {
        // The buffer holds the samples from now on.
        sound.buffer = std::make_unique<sf::SoundBuffer>();
        const WaveFile& wave = *sound.samples;
        sound.buffer->loadFromSamples(wave.Samples().data(), wave.Samples().size(), wave.Channels(),
                                      wave.SampleRate());
        sound.samples.reset();
    }
    return sound.buffer.get();
}

bool ContentManager::SoundBufferMade(const std::string& alias) const
{
    const auto found = sounds.find(alias);
    return found != sounds.end() && found->second.buffer;
}

bool ContentManager::CopySound(const std::string& alias, sf::SoundBuffer& into) const
{
    const auto found = sounds.find(alias);
    if (found == sounds.end())
    {
        return false;
    }
    const StoredSound& sound = found->second;
    // Copies from whichever form the sound is held in and leaves that form unchanged.
    if (sound.buffer)
    {
        return into.loadFromSamples(sound.buffer->getSamples(), sound.buffer->getSampleCount(),
                                    sound.buffer->getChannelCount(), sound.buffer->getSampleRate());
    }
    const WaveFile& wave = *sound.samples;
    return into.loadFromSamples(wave.Samples().data(), wave.Samples().size(), wave.Channels(),
                                wave.SampleRate());
}

const sf::Font* ContentManager::GetFont(const std::string& alias) const
{
    const auto found = fonts.find(alias);
    return found == fonts.end() ? nullptr : found->second.get();
}

void ContentManager::LoadAnimations(sf::RenderTarget* window)
{
    for (const auto& [alias, image] : images)
    {
        AnimationFile file;
        file.Load(AnimationFile::PathFor(alias));
        for (const AnimationDefinition& definition : file.Animations())
        {
            // A later animation with the same Id replaces the earlier one.
            animations[definition.id + alias] =
                StoredAnimation{definition, alias, alias, window, nullptr};
        }
    }
}

// Builds the animation on the first call and returns the same object afterwards, for the callers
// to copy. The texture is asked for on every call, as ReleaseTexture may have removed it since the
// last one.
const SpriteAnimation& ContentManager::Made(StoredAnimation& stored) const
{
    const ContentImage* sheet = GetImage(stored.sheetAlias);
    // Whatever is handed out is drawn: its sheet goes (back) onto the graphics card, and
    // the sprites cut from it show its texture.
    if (sheet != nullptr)
    {
        sheet->Texture();
    }
    if (!stored.made)
    {
        stored.made = std::make_unique<SpriteAnimation>(stored.definition, sheet, stored.window);
        stored.made->SetImageAlias(stored.listedUnder);
    }
    return *stored.made;
}

// Looks among the stored animations first and reads the sheet's file only for an unknown key. The
// window counts only in that second case: a stored animation keeps the window it was stored with.
std::unique_ptr<SpriteAnimation> ContentManager::GetAnimation(const std::string& id,
                                                              const std::string& imageAlias,
                                                              sf::RenderTarget* window)
{
    const std::string key = id + imageAlias;
    auto stored = animations.find(key);
    if (stored == animations.end())
    {
        AnimationFile file;
        file.Load(AnimationFile::PathFor(imageAlias));
        for (const AnimationDefinition& definition : file.Animations())
        {
            if (definition.id == id)
            {
                stored = animations
                             .emplace(key, StoredAnimation{definition, imageAlias, std::string(),
                                                           window, nullptr})
                             .first;
                break;
            }
        }
    }
    if (stored == animations.end())
    {
        // Nothing is stored for an Id that was not found, so the next request reads the file
        // again.
        return std::make_unique<SpriteAnimation>(id);
    }
    return std::make_unique<SpriteAnimation>(Made(stored->second));
}

std::vector<std::unique_ptr<SpriteAnimation>>
ContentManager::GetAnimations(const std::string& imageAlias) const
{
    std::vector<std::unique_ptr<SpriteAnimation>> copies;
    for (auto& [key, stored] : animations)
    {
        if (stored.listedUnder == imageAlias)
        {
            copies.push_back(std::make_unique<SpriteAnimation>(Made(stored)));
        }
    }
    return copies;
}

void ContentManager::ReleaseTexture(const std::string& alias)
{
    const auto found = images.find(alias);
    if (found != images.end())
    {
        found->second->ReleaseTexture();
    }
}

// Pointers got from GetImage, GetSoundBuffer or GetFont are invalid afterwards. The maps are left
// empty, so the destructor's call after an earlier one finds nothing to release.
void ContentManager::Unload()
{
    prefetch.reset();
    // Animations first: they refer to the images.
    animations.clear();
    images.clear();
    fonts.clear();
    sounds.clear();
}

bool ContentManager::CheckTextureSize(unsigned int maxTextureSize)
{
    // Exactly 4096 passes; 2048 prints the message and fails.
    if (maxTextureSize >= RequiredTextureSize)
    {
        return true;
    }
    std::cout << "Error: Hardware/Software problem: the graphics card's largest texture is "
              << maxTextureSize << " texels, the game needs _glMaxSize >= " << RequiredTextureSize
              << " (Core\\ContentManager)\n"
              << std::flush;
    return false;
}
