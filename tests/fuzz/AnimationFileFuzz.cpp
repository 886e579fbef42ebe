// Feeds arbitrary bytes to the animation-file reader and builds every animation it
// accepts on a small sheet: cutting frames, stepping them both ways and copying a
// frame's pixels must stay inside the sheet, whatever the file says.
#include "Core/AnimationFile.h"
#include "Core/ContentImage.h"
#include "Core/SpriteAnimation.h"

#include <cstdint>
#include <cstdlib>

namespace
{
const ContentImage& Sheet()
{
    static ContentImage sheet = []
    {
        sf::Image pixels;
        pixels.create(64, 48, sf::Color(200, 100, 50, 128));
        ContentImage image;
        image.LoadFromImage(pixels);
        return image;
    }();
    return sheet;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AnimationFile file;
    file.Parse(reinterpret_cast<const char*>(data), size);
    for (const AnimationDefinition& definition : file.Animations())
    {
        SpriteAnimation animation(definition, &Sheet(), nullptr);
        if (static_cast<int>(animation.GetFrameRects().size()) != definition.frames)
        {
            std::abort();
        }
        for (int direction : {1, -1})
        {
            animation.SetDirection(direction);
            animation.Restart();
            for (int step = 0; step < 3; ++step)
            {
                animation.Update(definition.delay + 1.0f);
                const sf::Image frame = animation.GetCurrentFrameImage();
                const sf::IntRect shown = animation.GetFrameRects()[animation.GetCurrentFrame()];
                if (frame.getSize() != sf::Vector2u(shown.width, shown.height))
                {
                    std::abort();
                }
            }
        }
        SpriteAnimation copy(animation);
        copy.Update(1.0f);
    }
    return 0;
}
