// Pictures decoded ahead on worker threads, handed out once each.
#include "Core/ImagePrefetch.h"

#include "support/ContentFixtures.h"
#include "support/TempFolder.h"

#include <SFML/System/Err.hpp>
#include <gtest/gtest.h>

namespace
{
TEST(ImagePrefetch, HandsOutEachDecodedPictureOnce)
{
    TempFolder folder;
    const std::string good = (folder.path / "good.png").string();
    const std::string broken = folder.Write("broken.png", "\x89PNG not really").string();
    const std::string missing = (folder.path / "missing.png").string();
    ASSERT_TRUE(WritePng(good, 3, 2, sf::Color::Green));
    std::streambuf* errors = sf::err().rdbuf();
    {
        ImagePrefetch prefetch({missing, good, broken});
        // The library's error stream is not made for threads: held back meanwhile.
        EXPECT_EQ(sf::err().rdbuf(), nullptr);
        const auto picture = prefetch.Take(good);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getSize(), sf::Vector2u(3, 2));
        EXPECT_EQ(picture->getPixel(2, 1), sf::Color::Green);
        EXPECT_EQ(prefetch.Take(good), nullptr) << "once only";
        EXPECT_EQ(prefetch.Take(broken), nullptr);
        EXPECT_EQ(prefetch.Take(missing), nullptr);
        EXPECT_EQ(prefetch.Take("never asked for"), nullptr);
    }
    EXPECT_EQ(sf::err().rdbuf(), errors);
    EXPECT_TRUE(sf::err().good());
}
} // namespace
