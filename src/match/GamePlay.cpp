#include "match/GamePlay.h"

#include "Core/ContentManager.h"
#include "Core/DefinitionFiles.h"
#include "Core/IniFile.h"
#include "Core/SaturatingInt.h"
#include "gui/ReadableText.h"
#include "match/Commentator.h"
#include "players/Player.h"
#include "world/DeathZone.h"
#include "world/EntityManager.h"
#include "world/Scene.h"

#include <SFML/Graphics/CircleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <algorithm>
#include <cmath>
#include <string>

namespace
{
const sf::Color TextColour(0, 0, 230, 255);
// The middle of the victory text's words, and the top of its line.
const sf::Vector2f VictoryPlace(960.0f, 450.0f);
// A long name shrinks the victory text to fit the screen.
constexpr float VictoryWidth = 1800.0f;
// The series' winner is named below the standings that follow the victory.
const sf::Vector2f SeriesPlace(960.0f, 660.0f);
const sf::Color SeriesColour(255, 214, 64, 255);
constexpr int CountdownLength = 5000;      // milliseconds
constexpr int QuietSpellLength = 15000;    // milliseconds without an event
constexpr float DamagePauseLength = 15000; // milliseconds between two hit comments
// The words that say the platform has begun to shrink, and how long they stay.
const sf::Vector2f SuddenDeathPlace(960.0f, 200.0f);
const sf::Color SuddenDeathColour(235, 40, 30, 255);
constexpr float SuddenDeathWordsLength = 3000.0f; // milliseconds
// Where the platform is no longer safe: darkened red, with a bright rim at its edge.
const sf::Color UnsafeColour(150, 0, 0, 110);
const sf::Color SafeRimColour(255, 90, 40, 230);
constexpr float SafeRimWidth = 6.0f;
// The field the safe area starts from, as "Config/Gameplay.ini" describes it, when it
// does not say.
constexpr float DefaultFieldWidth = 1520.0f;
constexpr float DefaultFieldHeight = 840.0f;

// The time counts are whole milliseconds: the frame time is added and the sum truncated.
// A sum beyond int saturates, and a frame time that is not a number changes nothing.
int AddFrameTime(int count, float dt)
{
    const float sum = static_cast<float>(count) + dt;
    return std::isnan(sum) ? count : SaturatingInt(sum);
}

// The four robots with a colour of their own are named in it; any other in black.
sf::Color VictoryColour(const std::string& victoryName)
{
    if (victoryName == "Green")
        return sf::Color(72, 241, 4, 255);
    if (victoryName == "Blue")
        return sf::Color(0, 102, 236, 255);
    if (victoryName == "Yellow")
        return sf::Color(222, 197, 17, 255);
    if (victoryName == "Purple")
        return sf::Color(192, 23, 229, 255);
    return sf::Color(0, 0, 0, 255);
}

// A robot is still in play until its explosion has finished.
bool InPlay(const Player& robot)
{
    return robot.Has(EntityFlags::Active) && !robot.Has(EntityFlags::NoCollide);
}
} // namespace

GamePlay::GamePlay(Scene& arena, SecondsClock& secondsClock) : scene(arena), clock(secondsClock)
{
    const ContentManager* content = scene.GetContentManager();
    // Without the font both texts stay fontless and draw nothing.
    const sf::Font* font = content ? content->GetFont("tempFont") : nullptr;
    for (sf::Text* text : {&countdownText, &victoryText, &seriesText, &suddenDeathText})
    {
        if (font)
        {
            text->setFont(*font);
        }
        text->setCharacterSize(80);
        text->setFillColor(TextColour);
    }
    victoryText.setString("Player is victorious");
    seriesText.setCharacterSize(64);
    seriesText.setFillColor(SeriesColour);
    suddenDeathText.setString("Sudden death!");
    suddenDeathText.setCharacterSize(72);
    suddenDeathText.setFillColor(SuddenDeathColour);
}

GamePlay::~GamePlay() = default;

void GamePlay::Init()
{
    won = false;
    winner = nullptr;
    seriesWon = false;
    draw = false;
    robotsEntered = false;
    countdown = CountdownLength;
    ShowCountdown();
    countdownText.setFillColor(TextColour);
    countdownText.setPosition(960.0f, 630.0f);
    victoryText.setFillColor(TextColour);
    ReadableText::CentreAcross(victoryText, VictoryPlace);

    const ContentManager* content = scene.GetContentManager();
    if (EntityManager* entities = scene.GetEntityManager())
    {
        const ContentImage* mask = content ? content->GetImage(deathZoneImage) : nullptr;
        entities->AddEntity(std::make_unique<DeathZone>(
            fieldMiddle, 0, &scene, sf::Vector2f(960.0f, 540.0f), mask ? &mask->Mask() : nullptr));
    }

    damagePauseTime = 0.0f;
    countdownRunning = true;
    inactivityTime = 0;
    damagePause = false;
    commentator = std::make_unique<Commentator>(content, clock);
    commentator->Load("Config/CommentatorSounds.ini");
    ReadSuddenDeath();
}

// "[Match] SuddenDeath" is seconds of play; the safe area starts as the arena's field.
void GamePlay::ReadSuddenDeath()
{
    IniFile file = DefinitionFiles::Read("Config/Gameplay.ini");
    const float seconds = ReadFloat(file.Section("Match").Value("SuddenDeath")).value_or(0.0f);
    IniSection& level = file.Section(arenaSection);
    const sf::Vector2f field(ReadFloat(level.Value("FieldSizeX")).value_or(DefaultFieldWidth),
                             ReadFloat(level.Value("FieldSizeY")).value_or(DefaultFieldHeight));
    suddenDeath = SuddenDeath(seconds * 1000.0f, fieldMiddle, field * 0.5f);
    suddenDeathShown = 0.0f;
}

void GamePlay::Update(float frameTime)
{
    if (won)
    {
        return;
    }
    CountInactivity(frameTime);
    if (countdownRunning)
    {
        CountDown(frameTime);
    }
    else
    {
        CheckVictory();
        CountDamagePause(frameTime);
        if (!won && robotsEntered)
        {
            StepSuddenDeath(frameTime);
        }
    }
}

// Robots left outside the safe area fall as if into the death zone; the victory check of
// the next updates sees them drop out once their explosions have finished.
void GamePlay::StepSuddenDeath(float frameTime)
{
    const bool begunBefore = suddenDeath.Begun();
    suddenDeath.Advance(frameTime);
    if (!suddenDeath.Begun())
    {
        return;
    }
    if (!begunBefore && commentator)
    {
        // Everyone has to hear that the edge is coming.
        commentator->Hush();
        commentator->Play("SuddenDeath", -1);
    }
    suddenDeathShown += frameTime;
    for (Player* robot : players)
    {
        if (robot && InPlay(*robot) && robot->energy > 0.0f && !suddenDeath.Safe(robot->position))
        {
            robot->FallOffThePlatform();
        }
    }
}

void GamePlay::CountInactivity(float frameTime)
{
    if (!queuedEvents.empty() || !handledEvents.empty())
    {
        HandleEvents();
        inactivityTime = 0;
        return;
    }
    inactivityTime = AddFrameTime(inactivityTime, frameTime);
    if (inactivityTime > QuietSpellLength)
    {
        inactivityTime = 0;
        PostEvent(EventMessage(EventType::Inactivity));
    }
}

void GamePlay::CountDown(float frameTime)
{
    if (countdown > 0)
    {
        countdown = std::clamp(AddFrameTime(countdown, -frameTime), 0, CountdownLength);
    }
    else
    {
        countdownRunning = false;
    }
    ShowCountdown();
}

void GamePlay::ShowCountdown()
{
    countdownText.setString(std::to_string(countdown / 1000 + 1));
}

// Hit comments rest for a while after one was asked for, so a fight is not a monologue.
void GamePlay::CountDamagePause(float frameTime)
{
    if (!damagePause)
    {
        return;
    }
    damagePauseTime += frameTime;
    if (damagePauseTime > DamagePauseLength)
    {
        damagePause = false;
        damagePauseTime = 0.0f;
    }
}

void GamePlay::HandleEvents()
{
    // Events posted while these are answered wait for the next update.
    handledEvents.insert(handledEvents.end(), queuedEvents.begin(), queuedEvents.end());
    queuedEvents.clear();
    for (const EventMessage& message : handledEvents)
    {
        HandleEvent(message);
    }
    handledEvents.clear();
}

void GamePlay::HandleEvent(const EventMessage& message)
{
    switch (message.type)
    {
    case EventType::GameStarted:
        // The play state starts the match once it has put the robots in play.
        robotsEntered = true;
        countdownRunning = true;
        if (commentator)
        {
            commentator->Play("GameStarted", -1);
        }
        break;
    case EventType::PlayerTakesDamage:
        if (message.senderNumber && !damagePause)
        {
            if (commentator)
            {
                commentator->Play("PlayerTakesDamage", *message.senderNumber);
            }
            damagePause = true;
        }
        break;
    case EventType::Inactivity:
        if (commentator)
        {
            commentator->Play("Inactivity", -1);
        }
        break;
    default:
        break;
    }
}

void GamePlay::CheckVictory()
{
    const Player* survivor = nullptr;
    int inPlay = 0;
    for (const Player* robot : players)
    {
        if (robot && InPlay(*robot))
        {
            survivor = robot;
            ++inPlay;
        }
    }
    if (inPlay >= 2)
    {
        return;
    }
    if (inPlay == 1)
    {
        AnnounceWinner(*survivor);
    }
    else if (robotsEntered)
    {
        AnnounceDraw();
    }
}

void GamePlay::AnnounceWinner(const Player& survivor)
{
    victoryText.setString("Player " + survivor.victoryName + " victorious");
    victoryText.setFillColor(VictoryColour(survivor.victoryName));
    winner = &survivor;
    won = true;
}

void GamePlay::AnnounceSeriesWinner(const std::string& victoryName)
{
    seriesText.setString(victoryName + " wins the series!");
    seriesWon = true;
    if (commentator)
    {
        // The end of a series outranks anything said about the last match.
        commentator->Hush();
        commentator->Play("SeriesWon", -1);
    }
}

sf::Color GamePlay::ScoreColour(const std::string& victoryName)
{
    if (victoryName == "Orange")
        return sf::Color(255, 140, 0, 255);
    if (victoryName == "Cyan")
        return sf::Color(0, 210, 230, 255);
    if (victoryName == "Pink")
        return sf::Color(255, 105, 180, 255);
    if (victoryName == "Silver")
        return sf::Color(200, 200, 210, 255);
    return VictoryColour(victoryName);
}

// The last robots can finish exploding in the same update, or a match can start with
// none: the match still has to end, so nobody wins. Before the robots have entered (a
// start delay longer than the countdown) nobody has lost yet, so there is no draw.
void GamePlay::AnnounceDraw()
{
    victoryText.setString("Nobody is victorious");
    victoryText.setFillColor(sf::Color(0, 0, 0, 255));
    draw = true;
    won = true;
}

void GamePlay::Draw(float)
{
    // Both texts stand over the arena's floor and its robots. The rules change their words
    // and colours as the match goes on: the outlines follow the colours, and the victory
    // text is fitted to the screen and centred on the words it says now.
    ReadableText::Outline(countdownText);
    ReadableText::Outline(victoryText);
    ReadableText::Outline(seriesText);
    ReadableText::FitWidth(victoryText, VictoryWidth);
    ReadableText::FitWidth(seriesText, VictoryWidth);
    ReadableText::CentreAcross(seriesText, SeriesPlace);
    ReadableText::CentreAcross(victoryText, VictoryPlace);
    sf::RenderWindow* window = scene.GetWindow();
    if (!window)
    {
        return;
    }
    if (countdownRunning)
    {
        ReadableText::Draw(*window, countdownText);
    }
    if (won)
    {
        ReadableText::Draw(*window, victoryText);
    }
    if (seriesWon)
    {
        ReadableText::Draw(*window, seriesText);
    }
    if (suddenDeath.Begun() && suddenDeathShown < SuddenDeathWordsLength && !won)
    {
        ReadableText::Outline(suddenDeathText);
        ReadableText::CentreAcross(suddenDeathText, SuddenDeathPlace);
        ReadableText::Draw(*window, suddenDeathText);
    }
}

// The safe area is an ellipse: a circle scaled to it, whose wide outline covers the
// screen beyond it.
void GamePlay::DrawSafeArea() const
{
    sf::RenderWindow* window = scene.GetWindow();
    if (!window || !suddenDeath.Begun())
    {
        return;
    }
    const sf::Vector2f safe = suddenDeath.SafeHalfSize();
    const float radius = std::max(safe.x, 1.0f);
    const float squash = std::max(safe.y, 1.0f) / radius;
    sf::CircleShape unsafe(radius, 90);
    unsafe.setOrigin(radius, radius);
    unsafe.setScale(1.0f, squash);
    unsafe.setPosition(suddenDeath.Middle());
    unsafe.setFillColor(sf::Color::Transparent);
    // Far enough to reach every corner of the field whatever the squash.
    unsafe.setOutlineThickness(4000.0f / squash);
    unsafe.setOutlineColor(UnsafeColour);
    window->draw(unsafe);
    unsafe.setOutlineThickness(SafeRimWidth);
    unsafe.setOutlineColor(SafeRimColour);
    window->draw(unsafe);
}
