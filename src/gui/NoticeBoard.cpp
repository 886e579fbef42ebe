/*
 * Keeps timed notices in the order they were added: Update ages them and drops the finished ones,
 * Draw paints the rest.
 */
#include "gui/NoticeBoard.h"

#include <algorithm>

void NoticeBoard::Add(const std::string& words, sf::Vector2f place, float length, unsigned size,
                      sf::Color colour)
{
    notices.push_back(std::make_unique<PassingWords>(font, words, place, length, size, colour));
}

void NoticeBoard::Update(float frameTime)
{
    for (const auto& notice : notices)
    {
        notice->Update(frameTime);
    }
    // Ageing comes first, so a notice leaves in the same update that ends its time; remove_if
    // keeps the others in order, oldest first.
    notices.erase(std::remove_if(notices.begin(), notices.end(),
                                 [](const auto& notice) { return notice->Over(); }),
                  notices.end());
}

void NoticeBoard::Draw(sf::RenderTarget& target)
{
    for (const auto& notice : notices)
    {
        notice->Draw(target);
    }
}

std::vector<std::string> NoticeBoard::Shown() const
{
    std::vector<std::string> words;
    for (const auto& notice : notices)
    {
        words.push_back(notice->Words());
    }
    return words;
}
