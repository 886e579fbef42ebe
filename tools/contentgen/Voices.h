#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The commentator's voice clips, spoken by espeak-ng at build time and written as our
// own WAV files, so every build sounds the same and the game needs no speech engine.
class Voices
{
public:
    struct Clip
    {
        std::string alias; // sound alias, also the key in the commentator's file
        std::string text;
    };

    // Every clip the commentator can say, in a fixed order.
    static std::vector<Clip> All();
    // Speaks every clip into Content/Voices/; returns the sound-list lines for them, or
    // an empty string when the speech engine fails.
    static std::string Write(const std::filesystem::path& content);

private:
    static std::vector<float> Speak(const std::string& text, const std::filesystem::path& scratch);
};
