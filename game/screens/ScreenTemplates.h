#pragma once
// The templates of the screens around the board: "LevelButton",
// "BlackOverlay", "GameOverPanel" and "YesNoDialog" (and the ad manager's).
class TemplateRegistry;

namespace ScreenTemplates {
void Register(TemplateRegistry& templates);
}  // namespace ScreenTemplates
