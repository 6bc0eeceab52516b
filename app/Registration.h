#pragma once
// The explicit list of the game's scenes and templates.
class SceneRegistry;
class TemplateRegistry;

void RegisterScreens(SceneRegistry& scenes);
void RegisterTemplates(TemplateRegistry& templates);
