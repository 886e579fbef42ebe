// Pictures keep their texture and the collision mask made when they load; their files are
// never read again. Textures need a display: this runs under a virtual X display.
#include "Core/ContentImage.h"

#include "support/ContentFixtures.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <vector>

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
            // The new picture is smaller and white, so a mask read again from it would differ in
            // both size and solidity.
            ASSERT_TRUE(WritePng(file, 2, 2, sf::Color::White));
        }
        // The same address means that the mask was not made anew; references to it stay good while
        // the picture lives.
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
    // Blue has no red, so it is solid as first but not as second; the one white pixel is solid for
    // neither.
    EXPECT_TRUE(picture.Mask().SolidAsFirst(1, 1));
    EXPECT_FALSE(picture.Mask().SolidAsSecond(1, 1));
    EXPECT_FALSE(picture.Mask().SolidAsFirst(2, 1));
}
} // namespace

namespace
{
// The picture's colours as its texture holds them.
sf::Image OnTheCard(const ContentImage& picture)
{
    // Reads the pixels back from the graphics card. Asking for the texture creates it if it is not
    // there, so HasTexture has to be checked before this is called.
    return picture.Texture().copyToImage();
}

// The sizes are compared first: the byte count comes from `a` alone, and with a smaller `b` the
// comparison would run past its end. Each pixel takes 4 bytes, and widening to size_t before
// multiplying keeps large pictures from overflowing.
bool SamePixels(const sf::Image& a, const sf::Image& b)
{
    const std::size_t bytes = std::size_t{a.getSize().x} * a.getSize().y * 4;
    return a.getSize() == b.getSize() &&
           std::equal(a.getPixelsPtr(), a.getPixelsPtr() + bytes, b.getPixelsPtr());
}

TEST(ContentImage, AFilesPictureGoesOnTheCardWhenFirstAskedForAndComesBackAfterRelease)
{
    TempFolder folder;
    const auto file = folder.path / "sheet.png";
    sf::Image drawn;
    drawn.create(5, 3, sf::Color(10, 200, 30, 255));
    // Half and fully transparent pixels are included so that alpha lost or altered on the way to
    // the card and back would show.
    drawn.setPixel(4, 2, sf::Color(250, 0, 120, 128));
    drawn.setPixel(0, 1, sf::Color::Transparent);
    for (const bool prefetched : {false, true})
    {
        SCOPED_TRACE(prefetched ? "read and decoded ahead" : "loaded from its file");
        ASSERT_TRUE(drawn.saveToFile(file.string()));
        ContentImage picture;
        if (prefetched)
        {
            std::vector<char> bytes;
            ASSERT_TRUE(ContentImage::ReadFile(file.string(), bytes));
            // The file's bytes are moved in together with a mask made beforehand, the way to load
            // a picture whose reading and decoding were done ahead.
            ASSERT_TRUE(picture.LoadFromFileBytes(std::move(bytes), CollisionMask(drawn)));
        }
        else
        {
            ASSERT_TRUE(picture.LoadFromFile(file.string()));
        }
        // Removed before the texture is first asked for, so both the first texture and the one
        // after release must come from what the picture kept in memory.
        std::filesystem::remove(file);
        EXPECT_FALSE(picture.HasTexture());
        EXPECT_EQ(picture.Size(), sf::Vector2u(5, 3));

        EXPECT_TRUE(SamePixels(OnTheCard(picture), drawn));
        EXPECT_TRUE(picture.HasTexture());
        EXPECT_TRUE(picture.Texture().isSmooth());

        picture.ReleaseTexture();
        EXPECT_FALSE(picture.HasTexture());
        EXPECT_EQ(picture.Size(), sf::Vector2u(5, 3)) << "the mask stays";
        EXPECT_TRUE(SamePixels(OnTheCard(picture), drawn));
        // Smoothing belongs to the texture, so it has to be set again on the one made after the
        // release.
        EXPECT_TRUE(picture.Texture().isSmooth());
    }
}

TEST(ContentImage, APictureMadeFromPixelsKeepsItsTextureWhenReleased)
{
    sf::Image image;
    image.create(2, 2, sf::Color::Yellow);
    ContentImage picture;
    ASSERT_TRUE(picture.LoadFromImage(image));
    EXPECT_TRUE(picture.HasTexture());
    // A picture made from pixels has no file bytes to rebuild its texture from, so releasing it
    // leaves the texture in place.
    picture.ReleaseTexture();
    EXPECT_TRUE(picture.HasTexture()) << "nothing to make it again from";
    EXPECT_TRUE(SamePixels(OnTheCard(picture), image));
}

// A picture the graphics card could never hold fails when it loads, as it always did, not
// later when it is first drawn.
TEST(ContentImage, APictureTooLargeForTheCardFailsToLoad)
{
    // One texel wider than the card allows, and a single row high to keep the picture small.
    const unsigned int tooLarge = sf::Texture::getMaximumSize() + 1;
    TempFolder folder;
    const auto file = folder.path / "wide.png";
    ASSERT_TRUE(WritePng(file, tooLarge, 1, sf::Color::White));
    ContentImage fromFile;
    EXPECT_FALSE(fromFile.LoadFromFile(file.string()));

    std::vector<char> bytes;
    ASSERT_TRUE(ContentImage::ReadFile(file.string(), bytes));
    sf::Image pixels;
    // The pixels decode without trouble, so the refusal below comes from the size and not from a
    // damaged file.
    ASSERT_TRUE(pixels.loadFromMemory(bytes.data(), bytes.size()));
    ContentImage prefetched;
    EXPECT_FALSE(prefetched.LoadFromFileBytes(std::move(bytes), CollisionMask(pixels)));
}
} // namespace

namespace
{
// A picture's file is kept for the whole run: read whole, in exactly its own room, and only
// when it is a file with something in it.
TEST(ContentImage, ReadsAWholeFileIntoExactlyItsSize)
{
    TempFolder folder;
    const std::string text(300001, 'x');
    const auto file = folder.Write("picture.png", text);
    const auto empty = folder.Write("empty.png", "");
    // A folder whose name looks like a picture's must be refused like a missing file.
    std::filesystem::create_directories(folder.path / "folder.png");
    struct Case
    {
        std::filesystem::path path;
        bool read;
    };
    const Case cases[] = {{file, true},
                          {empty, false},
                          {folder.path / "folder.png", false},
                          {folder.path / "missing.png", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path.filename().string());
        std::vector<char> bytes;
        EXPECT_EQ(ContentImage::ReadFile(c.path.string(), bytes), c.read);
        if (c.read)
        {
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
            // Room to spare would be held as long as the bytes are; a vector left to grow by
            // itself may end up with more capacity than it needs.
            EXPECT_EQ(bytes.capacity(), text.size());
        }
    }
}
} // namespace
