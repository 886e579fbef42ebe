#pragma once

#include "gui/PassingWords.h"

#include <memory>
#include <string>
#include <vector>

namespace sf
{
class Font;
class RenderTarget;
} // namespace sf

// The words a state shows for a moment (who joined, what was plugged in), each gone once
// its time is over.
class NoticeBoard
{
public:
    // `font` (not owned, may be none: then nothing is drawn) must outlive the board.
    explicit NoticeBoard(const sf::Font* wordsFont = nullptr) : font(wordsFont) {}

    void Add(const std::string& words, sf::Vector2f place, float length, unsigned size,
             sf::Color colour = sf::Color::White);
    void Update(float frameTime);
    void Draw(sf::RenderTarget& target);
    // The words on the board, oldest first.
    std::vector<std::string> Shown() const;

private:
    const sf::Font* font;
    std::vector<std::unique_ptr<PassingWords>> notices;
};
