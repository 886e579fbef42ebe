/*
 * Draws the bullet and two particle bursts as sprite sheets, each saved with its animation file.
 * Bolt, Sparks and ShockRing draw a single frame from soft-edged shapes placed relative to their
 * cell, laid from wide and dim to narrow and bright because later shapes cover earlier ones. Burst
 * runs either burst painter over a row of frames, while Bullet also flips its frames and adds a
 * collision mask. Write lists the pictures and then produces them. Nothing is random: the
 * irregularities come from Scatter, so repeated runs draw the same shapes.
 */
#include "Effects.h"

#include "AnimationSheet.h"
#include "Canvas.h"
#include "Geometry.h"
#include "Shapes.h"

#include <cmath>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
constexpr float Pi = 3.14159265f;

// Fast at first, then slowing down, like debris thrown out of a blast.
float EaseOut(float t)
{
    // Halfway through the time, three quarters of the way is done: 1 - 0.5 * 0.5 = 0.75.
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// A fixed scatter in [0, 1) for the k-th spark, so every build draws the same burst.
float Scatter(int k)
{
    // The result depends on k alone. Callers add offsets such as 20, 40 or 60 to k to get a
    // separate value for each property of the same spark. Taking off the floor keeps negative
    // sines in range too.
    const float x = std::sin(static_cast<float>(k) * 12.9898f + 78.233f) * 43758.5453f;
    return x - std::floor(x);
}

sf::Vector2f Direction(float angle)
{
    return {std::cos(angle), std::sin(angle)};
}

// One frame of the bolt, centred on its core so that the mask (centred too) matches it
// in every direction the game turns it.
void Bolt(Canvas& sheet, int frame)
{
    const sf::IntRect cell(frame * Effects::BulletWidth, 0, Effects::BulletWidth,
                           Effects::BulletHeight);
    const sf::Vector2f centre(Effects::BulletWidth / 2.0f, Effects::BulletHeight / 2.0f);
    // A quarter turn per frame makes the flicker repeat every four frames. It stays between 0.6
    // and 1, so the glow's alpha below stays between 102 and 170; frame 0 gets about 164.
    const float flicker = 0.8f + 0.2f * std::cos(static_cast<float>(frame) * Pi / 2.0f + 0.6f);
    // The tip of the tail jumps between x = 1.5 and 3.5 on even and odd frames. The tail is on the
    // left here, so the bolt heads right until Bullet mirrors it.
    const float tail = 1.5f + 2.0f * static_cast<float>(frame % 2);

    Shapes::Glow(sheet, cell, Shapes::Ellipse(centre - sf::Vector2f(4, 0), 10, 2.5f), 5,
                 sf::Color(255, 70, 20, static_cast<sf::Uint8>(170 * flicker)));
    Shapes::Fill(sheet, cell,
                 Shapes::Polygon(
                     {{tail, centre.y}, {centre.x, centre.y - 3.5f}, {centre.x, centre.y + 3.5f}}),
                 sf::Color(255, 100, 30, 190));
    Shapes::Fill(
        sheet, cell,
        Shapes::Polygon(
            {{tail + 3, centre.y}, {centre.x, centre.y - 1.8f}, {centre.x, centre.y + 1.8f}}),
        sf::Color(255, 220, 120, 230));
    Shapes::Fill(sheet, cell, Shapes::Ellipse(centre, 9, 4.2f), sf::Color(225, 70, 20));
    Shapes::Fill(sheet, cell, Shapes::Ellipse(centre, 8, 3.3f), sf::Color(255, 160, 40));
    Shapes::Fill(sheet, cell, Shapes::Ellipse(centre + sf::Vector2f(1, 0), 6, 2),
                 sf::Color(255, 252, 230));
    // Embers shed behind the bolt.
    for (int k = 0; k < 2; ++k)
    {
        // frame * 2 + k gives each ember of each frame its own number, so the embers move from
        // frame to frame. They land 2 to 10 pixels ahead of the tail's tip and within 2.5 pixels
        // of the centre line.
        const float x = tail + 2 + 8 * Scatter(frame * 2 + k);
        const float y = centre.y + 5 * (Scatter(frame * 2 + k + 20) - 0.5f);
        Shapes::Fill(sheet, cell, Shapes::Ellipse({x, y}, 1, 1), sf::Color(255, 220, 120, 220));
    }
}

// One frame of a burst, `t` from 0 (the blast) to 1 (gone): a flash with sparks thrown out.
void Sparks(Canvas& sheet, sf::IntRect cell, float t)
{
    const sf::Vector2f centre(static_cast<float>(cell.width) / 2.0f,
                              static_cast<float>(cell.height) / 2.0f);
    const float fade = 1.0f - t;
    constexpr int Count = 11;
    for (int k = 0; k < Count; ++k)
    {
        // Each spark starts from its own eleventh of the circle and is shifted by at most 0.6 of
        // that slice. Neighbours therefore stay at least 0.4 of a slice, about 13°, apart.
        const float angle = 2.0f * Pi * (static_cast<float>(k) + 0.6f * Scatter(k)) / Count;
        const float speed = 0.65f + 0.35f * Scatter(k + 40);
        const float head = (9 + 18 * EaseOut(t)) * speed;
        // The limit keeps a spark's inner end at least 3 pixels from the centre. At t = 0 and
        // speed 1 the head is at 9, so the length is cut from 11 to 6; by t = 0.5 the head is at
        // 22.5 and the full 6.5 fits.
        const float length = std::min((9 * fade + 2) * speed, head - 3);
        const sf::Vector2f direction = Direction(angle);
        const Shapes::Distance spark = Shapes::Capsule(
            centre + direction * (head - length), centre + direction * head, 0.6f + 1.2f * fade);
        Shapes::Glow(sheet, cell, spark, 3, Shapes::Faded(sf::Color(240, 80, 10), fade));
        Shapes::Fill(sheet, cell, spark,
                     Shapes::Mix(sf::Color(255, 245, 190), sf::Color(255, 150, 40), t));
    }
    // The flash outshines the sparks while it lasts.
    const float flash = fade * fade * fade * fade;
    // The fourth power makes the flash collapse early: at t = 0.5 it is down to 0.0625, and the
    // core below has shrunk from a radius of 7 to about 1.4.
    Shapes::Glow(sheet, cell, Shapes::Ellipse(centre, 5, 5), 14,
                 Shapes::Faded(sf::Color(255, 200, 90), flash));
    Shapes::Fill(sheet, cell, Shapes::Ellipse(centre, 1 + 6 * flash, 1 + 6 * flash),
                 Shapes::Faded(sf::Color(255, 252, 235), fade));
}

// One frame of the bounce, `t` from 0 to 1: a shock ring running out with sparks ahead.
void ShockRing(Canvas& sheet, sf::IntRect cell, float t)
{
    const sf::Vector2f centre(static_cast<float>(cell.width) / 2.0f,
                              static_cast<float>(cell.height) / 2.0f);
    const float fade = 1.0f - t;
    // The ring grows from a radius of 10 to 42, quickly at first, while its line thins from 5.5 to
    // 1.
    const float radius = 10 + 32 * EaseOut(t);
    const float width = 1 + 4.5f * fade;
    Shapes::Glow(sheet, cell, Shapes::Ellipse(centre, 8, 8), 22,
                 Shapes::Faded(sf::Color(170, 215, 255), fade * fade * fade));
    Shapes::Glow(sheet, cell, Shapes::Ring(centre, radius, width), 7,
                 Shapes::Faded(sf::Color(60, 140, 255), 0.9f * fade));
    Shapes::Fill(sheet, cell, Shapes::Ring(centre, radius, width + 1.2f),
                 Shapes::Faded(sf::Color(40, 90, 230), fade));
    // The square root holds the bright core longer than the blue around it: with fade at 0.25 the
    // core still has half its strength.
    Shapes::Fill(sheet, cell, Shapes::Ring(centre, radius, width * 0.55f),
                 Shapes::Faded(sf::Color(235, 245, 255), std::sqrt(fade)));
    constexpr int Count = 12;
    for (int k = 0; k < Count; ++k)
    {
        const float angle = 2.0f * Pi * (static_cast<float>(k) + 0.5f * Scatter(k + 7)) / Count;
        // Heads start 4 pixels outside the ring and draw up to 6 further ahead of it as it grows.
        // Their tails shorten from 8 pixels towards 2, so at the start they reach back inside the
        // ring.
        const float head = radius + 4 + 6 * EaseOut(t) * (0.6f + 0.4f * Scatter(k + 60));
        const sf::Vector2f direction = Direction(angle);
        const Shapes::Distance spark = Shapes::Capsule(centre + direction * (head - 2 - 6 * fade),
                                                       centre + direction * head, 0.5f + fade);
        Shapes::Glow(sheet, cell, spark, 3, Shapes::Faded(sf::Color(60, 140, 255), fade));
        Shapes::Fill(sheet, cell, spark, Shapes::Faded(sf::Color(225, 240, 255), fade));
    }
}

// A burst sheet: one row of frames, the last one left empty.
bool Burst(const fs::path& content, const char* alias, const char* picture, int size, float delay,
           void (*draw)(Canvas&, sf::IntRect, float))
{
    Canvas sheet(static_cast<unsigned>(size * Effects::BurstFrames), static_cast<unsigned>(size));
    const int drawn = Effects::BurstFrames - 1;
    // The last drawn frame stops short of the end, so a faint trace is left to fade out.
    for (int frame = 0; frame < drawn; ++frame)
    {
        // Dividing by drawn - 1 gives the first frame t = 0 and the last drawn one 0.92. This
        // needs at least two drawn frames, so BurstFrames must be 3 or more.
        draw(sheet, sf::IntRect(frame * size, 0, size, size),
             static_cast<float>(frame) / (drawn - 1) * 0.92f);
    }
    // The alias serves as both the animation's id and its file name. The frame count includes the
    // empty frame, and the animation file is written only once the picture has been saved.
    return sheet.Save((content / "Gfx" / picture).string()) &&
           AnimationSheet::Write(content / "Animations" / (std::string(alias) + ".xml"),
                                 AnimationSheet::Line(alias, 0, 0, Effects::BurstFrames,
                                                      Effects::BurstFrames, size, size, delay,
                                                      false));
}
} // namespace

bool Effects::Bullet(const fs::path& content)
{
    // The mask sits to the right of the last frame, in the same picture. Its size must not exceed
    // BulletHeight, as rows below the sheet are dropped.
    const int maskLeft = BulletWidth * BulletFrames;
    Canvas sheet(maskLeft + BulletMaskSize, BulletHeight);
    for (int frame = 0; frame < BulletFrames; ++frame)
    {
        // Mirroring has to follow the drawing, and is done cell by cell: flipping the whole row at
        // once would also reverse the order of the frames.
        Bolt(sheet, frame);
        // The game turns the picture's left side the way the bullet flies: head first.
        sheet.MirrorHorizontally(frame * BulletWidth, 0, BulletWidth, BulletHeight);
    }
    const float middle = BulletMaskSize / 2.0f;
    for (int y = 0; y < BulletMaskSize; ++y)
    {
        for (int x = 0; x < BulletMaskSize; ++x)
        {
            // The mask is a disc with a hard edge, each pixel plainly black or white, unlike the
            // softly blended frames.
            const bool solid = std::hypot(Geometry::PixelCentre(x) - middle,
                                          Geometry::PixelCentre(y) - middle) < middle - 0.5f;
            sheet.Rectangle(maskLeft + x, y, 1, 1, solid ? sf::Color::Black : sf::Color::White);
        }
    }
    return sheet.Save((content / "Gfx/Bullet.png").string()) &&
           AnimationSheet::Write(content / "Animations/bullet.xml",
                                 AnimationSheet::Line("bullet", 0, 0, BulletFrames, BulletFrames,
                                                      BulletWidth, BulletHeight, 40, true) +
                                     AnimationSheet::Line("C_bullet", maskLeft, 0, 1, 1,
                                                          BulletMaskSize, BulletMaskSize, 100,
                                                          true));
}

bool Effects::HitSparks(const fs::path& content)
{
    return Burst(content, "particle_gettingHit", "HitSparks.png", HitSize, 40, Sparks);
}

bool Effects::BounceRing(const fs::path& content)
{
    return Burst(content, "particle_pvp", "BounceRing.png", BounceSize, 45, ShockRing);
}

bool Effects::Write(const fs::path& content)
{
    // The Lists folder must already exist, as opening a stream creates no folders. If the list
    // fails, no picture is drawn, and a later failure stops the rest but leaves the files already
    // written.
    std::ofstream list(content / "Lists/Effects.txt", std::ios::binary);
    // These names and paths repeat those used by Bullet, HitSparks and BounceRing, so a rename has
    // to be made in both places.
    list << "bullet Content/Gfx/Bullet.png\n"
            "particle_gettingHit Content/Gfx/HitSparks.png\n"
            "particle_pvp Content/Gfx/BounceRing.png\n";
    return static_cast<bool>(list) && Bullet(content) && HitSparks(content) && BounceRing(content);
}
