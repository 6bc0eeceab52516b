#pragma once
// The board's own objects in a scene: the plate ("Board", where the tiles go),
// the source ("upperbarlink") with its valve, the drain ("lowerbarlink"), the
// water's spray ("Water"), and the party that builds the tiles and plays the
// level from its Start. The screen around them (camera, backdrop, top bar,
// music) is the game screen's; a test can build the board alone.
namespace BoardPieces {

// The frames a second the water's spray asks for while nothing else moves.
inline constexpr float kSprayFrameRate = 20;

// The source's band above the top row, and the drain's below the bottom
// row, lie this far from the board's middle (world units).
float SourceBandY();
// Everything but the party, world objects only.
void Build();
// The party last, so that at its Start the board is there to fill.
void BuildParty();

}  // namespace BoardPieces
