#include "Core/ContentImage.h"

bool ContentImage::LoadFromFile(const std::string& path)
{
    sf::Image pixels;
    return pixels.loadFromFile(path) && LoadFromImage(pixels);
}

bool ContentImage::LoadFromImage(const sf::Image& pixels)
{
    return LoadFromImage(pixels, CollisionMask(pixels));
}

bool ContentImage::LoadFromImage(const sf::Image& pixels, CollisionMask pixelsMask)
{
    if (!texture.loadFromImage(pixels))
    {
        return false;
    }
    texture.setSmooth(true);
    mask = std::move(pixelsMask);
    visible = VisibleArea(pixels);
    return true;
}
