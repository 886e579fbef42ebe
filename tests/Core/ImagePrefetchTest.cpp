// Pictures decoded ahead on worker threads, with their masks, handed out once each.
#include "Core/ImagePrefetch.h"

#include "support/ContentFixtures.h"
#include "support/TempFolder.h"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>
#include <sstream>

namespace
{
// Collects what the graphics library writes to its error stream while it lives.
class LibraryErrors
{
public:
    // collected is declared before previous, so it is already built when this initialiser puts its
    // buffer into sf::err() and keeps the one that was there. With the two members in the other
    // order, the buffer would come from an object not yet constructed.
    LibraryErrors() : previous(sf::err().rdbuf(collected.rdbuf())) {}
    ~LibraryErrors() { sf::err().rdbuf(previous); }
    LibraryErrors(const LibraryErrors&) = delete;
    LibraryErrors& operator=(const LibraryErrors&) = delete;

    std::string Text() const { return collected.str(); }

private:
    std::ostringstream collected;
    std::streambuf* previous;
};

TEST(ImagePrefetch, HandsOutEachDecodedPictureOnceWithItsFileAndMask)
{
    TempFolder folder;
    const std::string good = (folder.path / "good.png").string();
    const std::string broken = folder.Write("broken.png", "\x89PNG not really").string();
    const std::string missing = (folder.path / "missing.png").string();
    ASSERT_TRUE(WritePng(good, 3, 2, sf::Color::Green));
    ImagePrefetch prefetch({missing, good, broken});

    const auto picture = prefetch.Take(good);
    ASSERT_NE(picture, nullptr);
    sf::Image pixels;
    ASSERT_TRUE(pixels.loadFromMemory(picture->file.data(), picture->file.size()));
    EXPECT_EQ(pixels.getSize(), sf::Vector2u(3, 2));
    // The far corner of a 3 by 2 picture, x = 2 and y = 1, shows that the last column and row came
    // through.
    EXPECT_EQ(pixels.getPixel(2, 1), sf::Color::Green);
    EXPECT_EQ(picture->mask.Size(), sf::Vector2u(3, 2));
    // The same green pixel counts as solid in the first role and not in the second, so the two
    // questions cannot share one answer.
    EXPECT_TRUE(picture->mask.SolidAsFirst(2, 1));
    EXPECT_FALSE(picture->mask.SolidAsSecond(2, 1));
    EXPECT_EQ(prefetch.Take(good), nullptr) << "once only";
    EXPECT_EQ(prefetch.Take(broken), nullptr);
    EXPECT_EQ(prefetch.Take(missing), nullptr);
    EXPECT_EQ(prefetch.Take("never asked for"), nullptr);
}

TEST(ImagePrefetch, TheWorkersLeaveTheLibrarysErrorStreamAsItWas)
{
    TempFolder folder;
    std::vector<std::string> files;
    for (int n = 0; n < 8; ++n)
    {
        files.push_back(folder.Write("broken" + std::to_string(n) + ".png", "\x89PNG no").string());
    }
    const std::string missing = (folder.path / "missing.png").string();
    files.push_back(missing);

    LibraryErrors errors;
    std::streambuf* const stream = sf::err().rdbuf();
    {
        // The inner block destroys prefetch before the stream is looked at, so its whole life is
        // covered by the checks.
        ImagePrefetch prefetch(files);
        EXPECT_EQ(prefetch.Take(missing), nullptr);
    }
    // The failures were the workers' to keep: loading a picture again says why it failed.
    EXPECT_EQ(errors.Text(), "");
    EXPECT_EQ(sf::err().rdbuf(), stream);
    EXPECT_TRUE(sf::err().good());
    sf::Image image;
    // This failure, on the test's own thread, has to show up in the collected text; otherwise the
    // empty text above could just mean that nothing was being collected.
    EXPECT_FALSE(image.loadFromFile(missing));
    EXPECT_NE(errors.Text().find(missing), std::string::npos) << errors.Text();
}
} // namespace
