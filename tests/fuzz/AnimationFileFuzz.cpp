// Feeds arbitrary bytes to the animation-file reader and builds every animation it
// accepts on a small sheet: cutting frames, stepping them both ways and copying a
// frame's mask must stay inside the sheet, whatever the file says. The sheet is known by
// its mask alone, so nothing here needs a display or a graphics card.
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
        // Some solid pixels, so that cutting a frame's mask copies something.
        for (unsigned y = 0; y < 48; ++y)
        {
            for (unsigned x = y % 3; x < 64; x += 3)
            {
                pixels.setPixel(x, y, sf::Color::Black);
            }
        }
        ContentImage image;
        image.LoadMask(CollisionMask(pixels));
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
                const CollisionMask frame = animation.GetCurrentFrameMask();
                const auto current = static_cast<std::size_t>(animation.GetCurrentFrame());
                const sf::IntRect shown = animation.GetFrameRects()[current];
                if (frame.Size() != sf::Vector2u(static_cast<unsigned>(shown.width),
                                                 static_cast<unsigned>(shown.height)))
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
