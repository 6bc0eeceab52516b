#pragma once
// The screens around the board: "LoadingScene", "Home", "WorldSelection" and
// "LevelSelection" (the board's "Game" is BoardScene's).
class SceneRegistry;

namespace ScreenScenes {
void BuildLoading();
void BuildHome();
void BuildWorldSelection();
void BuildLevelSelection();
void Register(SceneRegistry& scenes);
}  // namespace ScreenScenes
