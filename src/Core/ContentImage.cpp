#include "Core/ContentImage.h"

#include "Core/GameFile.h"
#include "Core/PngBands.h"

namespace
{
// What the graphics card would refuse when the texture is made later.
bool FitsOnTheCard(sf::Vector2u size)
{
    static const unsigned int largest = sf::Texture::getMaximumSize();
    return size.x > 0 && size.y > 0 && size.x <= largest && size.y <= largest;
}
} // namespace

bool ContentImage::ReadFile(const std::string& path, std::vector<char>& bytes)
{
    // Read at its known size: grown while reading, the buffer would keep up to twice the
    // file's room for the whole run.
    std::string why;
    return GameFile::Read(path, GameFile::Kind::Picture, bytes, why) == GameFile::Outcome::Read &&
           !bytes.empty();
}

bool ContentImage::LoadFromFile(const std::string& path)
{
    // Decoded from the file itself, so that a failure names the file as it always did.
    sf::Image pixels;
    if (!GameFile::MayOpen(path, GameFile::Kind::Picture) || !pixels.loadFromFile(path))
    {
        return false;
    }
    std::vector<char> bytes;
    if (!ReadFile(path, bytes))
    {
        return LoadFromImage(pixels);
    }
    return LoadFromFileBytes(std::move(bytes), CollisionMask(pixels));
}

bool ContentImage::LoadFromFileBytes(std::vector<char> bytes, CollisionMask bytesMask)
{
    if (bytes.empty())
    {
        return false;
    }
    if (!FitsOnTheCard(bytesMask.Size()))
    {
        // Refused now rather than when first drawn, with the library's own words on why.
        sf::Texture refused;
        refused.create(bytesMask.Size().x, bytesMask.Size().y);
        return false;
    }
    EmptyTexture();
    file = std::move(bytes);
    mask = std::move(bytesMask);
    return true;
}

bool ContentImage::LoadFromImage(const sf::Image& pixels)
{
    return LoadFromImage(pixels, CollisionMask(pixels));
}

bool ContentImage::LoadFromImage(const sf::Image& pixels, CollisionMask pixelsMask)
{
    if (!MakeTexture(pixels))
    {
        return false;
    }
    file.clear();
    mask = std::move(pixelsMask);
    return true;
}

void ContentImage::LoadMask(CollisionMask pictureMask)
{
    EmptyTexture();
    file.clear();
    visible = VisibleArea();
    mask = std::move(pictureMask);
}

const VisibleArea& ContentImage::Visible() const
{
    // Found among the colours the texture is made from.
    Texture();
    return visible;
}

const sf::Texture& ContentImage::Texture() const
{
    if (!HasTexture() && !file.empty() && !MakeTextureInBands())
    {
        sf::Image pixels;
        if (pixels.loadFromMemory(file.data(), file.size()))
        {
            MakeTexture(pixels);
        }
    }
    return TextureObject();
}

void ContentImage::ReleaseTexture()
{
    if (!file.empty())
    {
        EmptyTexture();
    }
}

sf::Texture& ContentImage::TextureObject() const
{
    if (!texture)
    {
        texture = std::make_unique<sf::Texture>();
    }
    return *texture;
}

void ContentImage::EmptyTexture()
{
    if (texture)
    {
        *texture = sf::Texture();
    }
}

bool ContentImage::MakeTexture(const sf::Image& pixels) const
{
    sf::Texture& made = TextureObject();
    if (!made.loadFromImage(pixels))
    {
        return false;
    }
    made.setSmooth(true);
    visible = VisibleArea(pixels);
    return true;
}

bool ContentImage::MakeTextureInBands() const
{
    PngBands bands(file);
    if (!bands.Open() || bands.Size() != mask.Size() || !FitsOnTheCard(bands.Size()))
    {
        return false;
    }
    sf::Texture& made = TextureObject();
    if (!made.create(bands.Size().x, bands.Size().y))
    {
        return false;
    }
    VisibleArea area(bands.Size());
    const unsigned width = bands.Size().x;
    const bool whole = bands.ReadEveryBand(
        [&](const std::uint8_t* colours, unsigned firstRow, unsigned rowCount)
        {
            made.update(colours, width, rowCount, 0, firstRow);
            area.AddRows(colours, firstRow, rowCount);
        });
    if (!whole)
    {
        made = sf::Texture();
        return false;
    }
    made.setSmooth(true);
    visible = std::move(area);
    return true;
}
