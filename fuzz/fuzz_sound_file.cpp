// A sound file's bytes as the game looks at them before the first frame,
// through SoundFile::Problem. It returns a reason or nothing; any crash or
// undefined behaviour (a read past the bytes, a length that wraps) is a
// finding, and so is a WAV file it passes without the chunks it promises.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/SoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!SoundFile::Problem(bytes).empty() || bytes.substr(0, 4) != "RIFF") return 0;
  FUZZ_CHECK(bytes.find("fmt ", 12) != std::string_view::npos, "a WAV file passed without a fmt chunk");
  FUZZ_CHECK(bytes.find("data", 12) != std::string_view::npos, "a WAV file passed without a data chunk");
  return 0;
}
