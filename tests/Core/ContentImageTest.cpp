// Pictures keep their texture and read their pixels back from the file when a mask
// needs them. Textures need a display: this runs under a virtual X display.
#include "Core/ContentImage.h"

#include "support/ContentFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
TEST(ContentImage, ReadsItsPixelsBackOnceWhenAskedFor)
{
    TempFolder folder;
    const auto file = folder.path / "mask.png";
    ASSERT_TRUE(WritePng(file, 6, 4, sf::Color::Black));
    ContentImage picture;
    {
        // Loaded by a path relative to the working folder, which changes afterwards.
        WorkingDirectory inside(folder.path);
        ASSERT_TRUE(picture.LoadFromFile("mask.png"));
    }
    EXPECT_EQ(picture.Size(), sf::Vector2u(6, 4));
    EXPECT_EQ(picture.Texture().getSize(), sf::Vector2u(6, 4));

    const sf::Image& pixels = picture.Pixels();
    EXPECT_EQ(pixels.getPixel(5, 3), sf::Color::Black);
    // Kept from then on, at the same place: collision maps point at it.
    ASSERT_TRUE(WritePng(file, 6, 4, sf::Color::Red));
    EXPECT_EQ(&picture.Pixels(), &pixels);
    EXPECT_EQ(picture.Pixels().getPixel(0, 0), sf::Color::Black);
}

TEST(ContentImage, AFileThatChangedUnderneathGivesWhitePixelsOfThePicturesSize)
{
    TempFolder folder;
    const auto file = folder.path / "mask.png";
    ASSERT_TRUE(WritePng(file, 6, 4, sf::Color::Black));
    for (const bool removed : {false, true})
    {
        ContentImage picture;
        ASSERT_TRUE(picture.LoadFromFile(file.string()));
        if (removed)
        {
            std::filesystem::remove(file);
        }
        else
        {
            ASSERT_TRUE(WritePng(file, 2, 2, sf::Color::Black));
        }
        EXPECT_EQ(picture.Pixels().getSize(), sf::Vector2u(6, 4)) << removed;
        EXPECT_EQ(picture.Pixels().getPixel(5, 3), sf::Color::White) << removed;
        ASSERT_TRUE(WritePng(file, 6, 4, sf::Color::Black));
    }
}

TEST(ContentImage, APictureMadeFromPixelsKeepsThem)
{
    sf::Image image;
    image.create(3, 3, sf::Color::Blue);
    ContentImage picture;
    ASSERT_TRUE(picture.LoadFromImage(image));
    EXPECT_EQ(picture.Pixels().getPixel(1, 1), sf::Color::Blue);
}
} // namespace
