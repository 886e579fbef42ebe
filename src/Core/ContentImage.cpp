#include "Core/ContentImage.h"

#include <filesystem>

bool ContentImage::LoadFromFile(const std::string& file)
{
    sf::Image image;
    return image.loadFromFile(file) && LoadFromDecoded(image, file);
}

bool ContentImage::LoadFromDecoded(const sf::Image& decoded, const std::string& file)
{
    if (!MakeTexture(decoded))
    {
        return false;
    }
    // Absolute, so the pixels are found whatever the working folder is by then.
    std::error_code unknown;
    path = std::filesystem::absolute(file, unknown).string();
    pixels.reset();
    return true;
}

bool ContentImage::LoadFromImage(const sf::Image& image)
{
    pixels = std::make_unique<sf::Image>(image);
    path.clear();
    return MakeTexture(image);
}

const sf::Image& ContentImage::Pixels() const
{
    if (!pixels)
    {
        pixels = std::make_unique<sf::Image>();
        if (!pixels->loadFromFile(path) || pixels->getSize() != size)
        {
            pixels->create(size.x, size.y, sf::Color::White);
        }
    }
    return *pixels;
}

bool ContentImage::MakeTexture(const sf::Image& image)
{
    size = image.getSize();
    if (!texture.loadFromImage(image))
    {
        return false;
    }
    texture.setSmooth(true);
    return true;
}
