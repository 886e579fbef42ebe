/*
 * Turns the sections of the level, walls and decals files into arena settings and into objects of
 * a scene. LoadPlayable checks an arena's settings against the loaded images and its walls file,
 * and falls back to the first arena with a warning. LoadWalls and LoadDecals then take a path,
 * such as the one in those settings, and hand each object they make to the scene's managers, which
 * must exist by then.
 */
#include "match/LevelLoader.h"

#include "Core/ContentManager.h"
#include "Core/DefinitionFiles.h"
#include "Core/IniFile.h"
#include "world/DecalManager.h"
#include "world/EntityManager.h"
#include "world/Scene.h"
#include "world/Wall.h"

#include <SFML/Graphics/RenderWindow.hpp>
#include <ostream>

namespace
{
// The value of `key`, or `otherwise` when the section has none.
std::string OrElse(IniSection& level, const std::string& key, const std::string& otherwise)
{
    const std::string& value = level.Value(key);
    return value.empty() ? otherwise : value;
}
} // namespace

LevelLoader::LevelSettings LevelLoader::LoadLevelSettings(const std::string& arena)
{
    IniFile file = DefinitionFiles::Read("Config/Gameplay.ini");
    IniSection& level = file.Section(arena);
    LevelSettings settings;
    settings.arena = arena;
    settings.startTime = ToFloat(level.Value("StartTime"));
    settings.playerSpawnX = ToInt(level.Value("playerSpawnX"));
    settings.playerSpawnY = ToInt(level.Value("playerSpawnY"));
    settings.fieldMiddle.x = static_cast<float>(ToInt(level.Value("FieldMiddleX")));
    settings.fieldMiddle.y = static_cast<float>(ToInt(level.Value("FieldMiddleY")));
    // FieldSizeX, FieldSizeY and FieldShape describe the field but change nothing.
    settings.name = OrElse(level, "Name", arena);
    // Each default set by LevelSettings itself is passed as the fallback, so a key left out of the
    // section keeps it.
    settings.picture = OrElse(level, "Picture", settings.picture);
    settings.deathZone = OrElse(level, "DeathZone", settings.deathZone);
    settings.walls = OrElse(level, "Walls", settings.walls);
    settings.decals = OrElse(level, "Decals", settings.decals);
    settings.powerUps = OrElse(level, "PowerUps", settings.powerUps);
    return settings;
}

namespace
{
// What keeps `level` from being played; empty when nothing does.
std::string Unplayable(const LevelLoader::LevelSettings& level, IniFile& file,
                       const ContentManager& content)
{
    // The section is checked first because the settings alone can't show that it is absent: the
    // fallbacks fill them in either way.
    if (file.Section(level.arena).empty())
    {
        return "Config/Gameplay.ini has no [" + level.arena + "]";
    }
    // Both images have to be loaded: the picture and the death zone's mask.
    for (const std::string* alias : {&level.picture, &level.deathZone})
    {
        if (!content.GetImage(*alias))
        {
            return "its picture " + *alias + " is missing";
        }
    }
    // Only the walls file is needed for play; a missing decals or power-ups file doesn't rule the
    // arena out.
    if (DefinitionFiles::Read(level.walls).empty())
    {
        return "its walls file " + level.walls + " is missing or empty";
    }
    return "";
}
} // namespace

LevelLoader::LevelSettings LevelLoader::LoadPlayable(const std::string& arena,
                                                     const ContentManager& content,
                                                     std::ostream& out)
{
    IniFile file = DefinitionFiles::Read("Config/Gameplay.ini");
    LevelSettings level = LoadLevelSettings(arena);
    const std::string why = Unplayable(level, file, content);
    // The first arena is returned even when something keeps it from being played, since there is
    // no other to fall back to. No warning is written then.
    if (why.empty() || arena == FirstArena)
    {
        return level;
    }
    out << "Warning: arena " << arena << " can't be played (" << why << "); playing " << FirstArena
        << " instead" << std::endl;
    return LoadLevelSettings(FirstArena);
}

namespace
{
// Builds one wall from its section, with two animations from the same sheet: CollisionImageID
// supplies the mask and pivot, ImageID what is shown. The scene needs its content manager, which
// is used here without a check.
std::unique_ptr<Wall> MakeWall(Scene& scene, IniSection& section)
{
    const sf::Vector2f position(ToFloat(section.Value("positionX")),
                                ToFloat(section.Value("positionY")));
    std::uint32_t flags = static_cast<std::uint32_t>(ToInt(section.Value("flags")));
    // A positive halfsize adds Low to whatever flags the section gives, so neither key undoes the
    // other.
    if (ToInt(section.Value("halfsize")) > 0)
    {
        flags |= EntityFlags::Low;
    }
    const std::string& sheet = section.Value("SpriteSheetID");
    const std::string& imageId = section.Value("ImageID");
    ContentManager& content = *scene.GetContentManager();

    const auto collision =
        content.GetAnimation(section.Value("CollisionImageID"), sheet, scene.GetWindow());
    // The wall gets a mask object of its own, made from the collision animation's current frame.
    auto mask = std::make_unique<CollisionMask>(collision->GetCurrentFrameMask());
    // A mask with no width or no height is dropped, and the wall is then built with a null mask.
    if (mask->Size().x == 0 || mask->Size().y == 0)
    {
        mask.reset();
    }
    auto wall = std::make_unique<Wall>(position, ToFloat(section.Value("rotation")), flags,
                                       ToFloat(section.Value("layer")), &scene, std::move(mask),
                                       collision->GetPivot());
    wall->animations.Add(imageId, content.GetAnimation(imageId, sheet, scene.GetWindow()));
    // The same id the animation was added under, so the name refers to an entry that is there.
    wall->animationName = imageId;
    return wall;
}
} // namespace

void LevelLoader::LoadWalls(Scene& scene, const std::string& path)
{
    IniFile file = DefinitionFiles::Read(path);
    for (auto& [name, section] : file)
    {
        std::unique_ptr<Wall> wall = MakeWall(scene, section);
        // Activation comes before the move, which hands the wall to the entity manager and leaves
        // this pointer null.
        wall->Activate();
        scene.GetEntityManager()->AddEntity(std::move(wall));
    }
}

void LevelLoader::LoadDecals(Scene& scene, const std::string& path)
{
    // One decal is made for each section; the section's own name isn't used, and a file without
    // sections adds nothing.
    IniFile file = DefinitionFiles::Read(path);
    for (auto& [name, section] : file)
    {
        const sf::Vector2f position(ToFloat(section.Value("PosX")), ToFloat(section.Value("PosY")));
        scene.GetDecalManager()->AddDecal(std::make_unique<Decal>(
            position, &scene, section.Value("Animation"), section.Value("SpriteSheet")));
    }
}
