#pragma once
#include "Voices.h"

namespace aqsynth {

// The calm looping tune: 8 bars at 80 beats a minute (24 s). The buffer loops
// seamlessly: notes ringing past the end are folded back onto the start.
Buffer MakeMusic(int rate);

}  // namespace aqsynth
