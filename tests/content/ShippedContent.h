#pragma once

// The generated game folder loaded once with the game's own readers, shared by the
// content checks. Loading pictures needs a display (the tests run under a virtual one).
#include "Core/ContentManager.h"

#include <SFML/Graphics/Image.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class ShippedContent : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite() { content.reset(); }

    static std::unique_ptr<ContentManager> content;
    static std::string messages;
    static std::vector<std::string> imageAliases;
};

// True when every pixel is pure black or pure white (alpha aside): a collision mask.
bool BlackAndWhite(const sf::Image& mask);
// The pixels of a loaded picture, read back from its texture (the game keeps no others).
sf::Image Pixels(const ContentImage& picture);
// The pixels of the frame an animation shows, from its sheet's texture.
sf::Image FramePixels(const SpriteAnimation& animation);
