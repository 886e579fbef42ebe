#include "powerups/PowerUpSpawner.h"

#include "Core/DefinitionFiles.h"
#include "powerups/EnergyPower.h"
#include "powerups/SpeedPower.h"
#include "powerups/TurretPower.h"
#include "world/EntityManager.h"
#include "world/Scene.h"

#include <cstdlib>

namespace
{
std::unique_ptr<BasePowerUp> MakePowerUp(int kind, Scene& scene, sf::Vector2f at)
{
    switch (kind)
    {
    case 1:
        return EnergyPower::Load(scene, at);
    case 2:
        return SpeedPower::Load(scene, at);
    default:
        return TurretPower::Load(scene, at);
    }
}

// Whether the new token would touch anything on the arena, whatever its flags: a robot
// at rest, a wall or a token nobody has taken all keep the spot taken.
bool SpotTaken(BasePowerUp& powerUp, const EntityManager& entities)
{
    for (Entity* entity : entities.GetEntities())
    {
        if (PixelOverlap(&powerUp, entity))
        {
            return true;
        }
    }
    return false;
}
} // namespace

PowerUpSpawner::PowerUpSpawner(Scene& scene, SecondsClock& secondsClock, const std::string& places)
    : arena(scene), clock(secondsClock), settings(DefinitionFiles::Read(places))
{
    // Tokens are made during the match, when the data folder may have gone.
    for (const char* kindName : {EnergyPower::Name, SpeedPower::Name, TurretPower::Name})
    {
        BasePowerUp::ReadDefinitionFiles(kindName);
    }
    IniSection& general = settings.Section("Settings");
    spawnPointCount = ToInt(general.Value("TotalSpawnPoints"));
    startTimer = ToFloat(general.Value("StartTimer"));
    timer = startTimer;
}

// The attempt comes one update after the wait runs out, and the time overshot is lost.
void PowerUpSpawner::Update(float frameTime)
{
    if (waiting)
    {
        timer -= frameTime;
        if (timer <= 0.0f)
        {
            waiting = false;
        }
        return;
    }
    Attempt();
    waiting = true;
    timer = startTimer;
    attemptMade = false;
}

void PowerUpSpawner::Attempt()
{
    // Without spawn points there is nowhere to try; the generator is left alone too.
    if (spawnPointCount < 1)
    {
        return;
    }
    // The generator is shared with the rest of the game and reseeded from the clock's
    // seconds on every attempt; the spawn point is drawn before the kind.
    std::srand(static_cast<unsigned>(clock.Seconds()));
    spawnPointNumber = std::rand() % spawnPointCount + 1;
    spawnPointSection = "SpawnPoint" + std::to_string(spawnPointNumber);
    kind = std::rand() % 3 + 1;
    IniSection& point = settings.Section(spawnPointSection);
    spawnPosition = {ToFloat(point.Value("PositionX")), ToFloat(point.Value("PositionY"))};
    std::unique_ptr<BasePowerUp> powerUp = MakePowerUp(kind, arena, spawnPosition);
    EntityManager* entities = arena.GetEntityManager();
    if (!entities || SpotTaken(*powerUp, *entities))
    {
        return;
    }
    powerUp->Activate();
    entities->AddEntity(std::move(powerUp));
    attemptMade = true;
}
