#pragma once
// The explicit list of the game's scenes and templates: every screen, the
// board's and the screens' templates, and how a passed level brings its panel.
class SceneRegistry;
class TemplateRegistry;

void RegisterScreens(SceneRegistry& scenes);
void RegisterTemplates(TemplateRegistry& templates);
