// Pictures keep their texture and the collision mask made when they load; their files are
// never read again. Textures need a display: this runs under a virtual X display.
#include "Core/ContentImage.h"

#include "support/ContentFixtures.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
TEST(ContentImage, KeepsTheMaskMadeWhenItLoadedWhateverBecomesOfItsFile)
{
    TempFolder folder;
    const auto file = folder.path / "mask.png";
    for (const bool removed : {false, true})
    {
        SCOPED_TRACE(removed ? "file removed" : "file overwritten");
        ASSERT_TRUE(WritePng(file, 6, 4, sf::Color::Black));
        ContentImage picture;
        ASSERT_TRUE(picture.LoadFromFile(file.string()));
        EXPECT_EQ(picture.Size(), sf::Vector2u(6, 4));
        EXPECT_EQ(picture.Texture().getSize(), sf::Vector2u(6, 4));
        const CollisionMask& mask = picture.Mask();

        if (removed)
        {
            std::filesystem::remove(file);
        }
        else
        {
            ASSERT_TRUE(WritePng(file, 2, 2, sf::Color::White));
        }
        EXPECT_EQ(&picture.Mask(), &mask);
        EXPECT_EQ(picture.Mask().Size(), sf::Vector2u(6, 4));
        for (unsigned y = 0; y < 4; ++y)
        {
            for (unsigned x = 0; x < 6; ++x)
            {
                EXPECT_TRUE(mask.SolidAsFirst(x, y) && mask.SolidAsSecond(x, y)) << x << ", " << y;
            }
        }
    }
}

TEST(ContentImage, APictureMadeFromPixelsHasTheirMask)
{
    sf::Image image;
    image.create(3, 3, sf::Color::Blue);
    image.setPixel(2, 1, sf::Color::White);
    ContentImage picture;
    ASSERT_TRUE(picture.LoadFromImage(image));
    EXPECT_EQ(picture.Size(), sf::Vector2u(3, 3));
    EXPECT_TRUE(picture.Mask().SolidAsFirst(1, 1));
    EXPECT_FALSE(picture.Mask().SolidAsSecond(1, 1));
    EXPECT_FALSE(picture.Mask().SolidAsFirst(2, 1));
}
} // namespace
