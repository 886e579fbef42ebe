/*
 * Creates and frees the three managers a scene owns, in a place where their full types are known,
 * since the header only declares their names.
 */
#include "world/Scene.h"

#include "gui/GuiManager.h"
#include "world/DecalManager.h"
#include "world/EntityManager.h"

Scene::Scene(sf::RenderWindow* gameWindow, ContentManager* content, InputManager* input)
    : window(gameWindow), contentManager(content), inputManager(input),
      decalManager(std::make_unique<DecalManager>()),
      entityManager(std::make_unique<EntityManager>(gameWindow)),
      guiManager(std::make_unique<GuiManager>())
{
}

Scene::~Scene() = default;
