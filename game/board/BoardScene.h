#pragma once
// The game screen ("Game") and the board's templates ("Pipe",
// "LinkParticle", "Fireworks").
class TemplateRegistry;
class GameObject;

namespace BoardScene {
// Builds the scene's objects; the party starts the level at its Start.
void Build();
void RegisterTemplates(TemplateRegistry& templates);
// The objects every screen shares: the camera and the persistent music player.
GameObject* BuildCamera();
void BuildMusicManager();
}  // namespace BoardScene
