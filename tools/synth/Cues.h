#pragma once
#include "Voices.h"

namespace aqsynth {

// The four short effect cues. Each starts and ends on silence.
Buffer MakeCoin(int rate);      // bright two-note "level passed" chime, 0.6 s
Buffer MakeOuWheep(int rate);   // soft rising whoop of a tile turn, 0.18 s
Buffer MakeTouched(int rate);   // short soft tap, 0.08 s
Buffer MakePsiou(int rate);     // water hiss with a falling tone, 0.4 s

}  // namespace aqsynth
