#include "match/LevelLoader.h"

#include "Core/ContentManager.h"
#include "Core/DefinitionFiles.h"
#include "Core/IniFile.h"
#include "world/DecalManager.h"
#include "world/EntityManager.h"
#include "world/Scene.h"
#include "world/Wall.h"

#include <SFML/Graphics/RenderWindow.hpp>

LevelLoader::LevelSettings LevelLoader::LoadLevelSettings()
{
    IniFile file = DefinitionFiles::Read("Config/Gameplay.ini");
    IniSection& level = file.Section("Level1");
    LevelSettings settings;
    settings.startTime = ToFloat(level.Value("StartTime"));
    settings.playerSpawnX = ToInt(level.Value("playerSpawnX"));
    settings.playerSpawnY = ToInt(level.Value("playerSpawnY"));
    settings.fieldMiddle.x = static_cast<float>(ToInt(level.Value("FieldMiddleX")));
    settings.fieldMiddle.y = static_cast<float>(ToInt(level.Value("FieldMiddleY")));
    // FieldSizeX, FieldSizeY and FieldShape describe the field but change nothing.
    return settings;
}

namespace
{
std::unique_ptr<Wall> MakeWall(Scene& scene, IniSection& section)
{
    const sf::Vector2f position(ToFloat(section.Value("positionX")),
                                ToFloat(section.Value("positionY")));
    std::uint32_t flags = static_cast<std::uint32_t>(ToInt(section.Value("flags")));
    if (ToInt(section.Value("halfsize")) > 0)
    {
        flags |= EntityFlags::Low;
    }
    const std::string& sheet = section.Value("SpriteSheetID");
    const std::string& imageId = section.Value("ImageID");
    ContentManager& content = *scene.GetContentManager();

    const auto collision =
        content.GetAnimation(section.Value("CollisionImageID"), sheet, scene.GetWindow());
    auto mask = std::make_unique<CollisionMask>(collision->GetCurrentFrameMask());
    if (mask->Size().x == 0 || mask->Size().y == 0)
    {
        mask.reset();
    }
    auto wall = std::make_unique<Wall>(position, ToFloat(section.Value("rotation")), flags,
                                       ToFloat(section.Value("layer")), &scene, std::move(mask),
                                       collision->GetPivot());
    wall->animations.Add(imageId, content.GetAnimation(imageId, sheet, scene.GetWindow()));
    wall->animationName = imageId;
    return wall;
}
} // namespace

void LevelLoader::LoadWalls(Scene& scene)
{
    IniFile file = DefinitionFiles::Read("Config/Level1Walls.txt");
    for (auto& [name, section] : file)
    {
        std::unique_ptr<Wall> wall = MakeWall(scene, section);
        wall->Activate();
        scene.GetEntityManager()->AddEntity(std::move(wall));
    }
}

void LevelLoader::LoadDecals(Scene& scene)
{
    IniFile file = DefinitionFiles::Read("Config/Decals.ini");
    for (auto& [name, section] : file)
    {
        const sf::Vector2f position(ToFloat(section.Value("PosX")), ToFloat(section.Value("PosY")));
        scene.GetDecalManager()->AddDecal(std::make_unique<Decal>(
            position, &scene, section.Value("Animation"), section.Value("SpriteSheet")));
    }
}
