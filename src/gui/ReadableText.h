#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

namespace sf
{
class RenderTarget;
class Text;
} // namespace sf

// Texts that stand over the floors of the arena and the menu, over robots and the dark
// beyond the fence. Every glyph is traced twice: an outline of the opposite lightness to
// the fill, and round it a thin rim of the opposite lightness again. On a light floor the
// dark ring reads, on a dark floor the light one, so the words stand out whatever their
// colour and whatever lies under them; a soft shadow lifts them off light floors. The
// words and their colours stay as the game gives them.
namespace ReadableText
{
// The outline round a fill colour: near black round all but the darkest fills, which get
// near white. The rim round the outline is the other of the two.
sf::Color OutlineFor(sf::Color fill);

// Gives the text the outline for its fill colour, as thick as suits its size.
void Outline(sf::Text& text);
// Shrinks the text evenly while its glyphs are wider than `widest`; a text that fits is
// shown at its own size.
void FitWidth(sf::Text& text, float widest);
// Stands the text with the middle of its glyphs at `at.x` and the top of its line at
// `at.y`, whatever its words.
void CentreAcross(sf::Text& text, sf::Vector2f at);
// Stands the text with the middle of its glyphs on `point`.
void CentreOn(sf::Text& text, sf::Vector2f point);
// Draws the text's shadow and rim, then the outlined text.
void Draw(sf::RenderTarget& target, const sf::Text& text);
} // namespace ReadableText
