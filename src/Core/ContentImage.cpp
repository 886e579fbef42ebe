#include "Core/ContentImage.h"

bool ContentImage::LoadFromFile(const std::string& path)
{
    return pixels.loadFromFile(path) && MakeTexture();
}

bool ContentImage::LoadFromImage(const sf::Image& image)
{
    pixels = image;
    return MakeTexture();
}

bool ContentImage::MakeTexture()
{
    if (!texture.loadFromImage(pixels))
    {
        return false;
    }
    texture.setSmooth(true);
    return true;
}
