#pragma once
// The game screen ("Game"): the camera fitted to the board above the banner's
// strip, the backdrop, the board's plate, the source with its valve, the
// drain, the water, the top bar with the back button and the level number,
// and the party, which starts the level at its Start.
namespace GameScene {
void Build();
}  // namespace GameScene
