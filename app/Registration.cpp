/*
 * Ties the scene name "Game" to BoardScene's builder and leaves the templates to BoardScene.
 */
#include "app/Registration.h"

#include "engine/Registry.h"
#include "game/board/BoardScene.h"

void RegisterScreens(SceneRegistry& scenes) { scenes.Add("Game", BoardScene::Build); }

void RegisterTemplates(TemplateRegistry& templates) { BoardScene::RegisterTemplates(templates); }
