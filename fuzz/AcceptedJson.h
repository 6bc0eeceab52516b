#pragma once
// What every accepted JSON file must be: JSON to its last byte. JSON has no
// raw NUL byte anywhere, but the JSON library stops reading at one, so a file
// accepted with a NUL had the rest dropped without a word.
#include <string_view>

#include "FuzzCheck.h"

inline void CheckAcceptedJsonText(std::string_view text) {
  FUZZ_CHECK(text.find('\0') == std::string_view::npos, "an accepted file holds a NUL byte; the rest was dropped");
}
