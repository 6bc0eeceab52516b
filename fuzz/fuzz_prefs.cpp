// prefs.json as the game finds it on start-up: the input is the file's bytes,
// read through Prefs::Open. A store it accepts must hold exactly the file's
// values (an object of key -> 32-bit integer); a file it refuses must be moved
// aside, byte for byte, and the game go on from defaults. Open() reports
// nothing by exception, so any exception is a finding.
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace fs = std::filesystem;

namespace {

// What the store should hold: the values when the text is an object of
// key -> integer within int, else nothing (the file is refused). JSON has no
// raw NUL byte anywhere, but the JSON library stops reading at one, so it
// cannot be the judge of that.
bool Expected(const std::string& text, std::map<std::string, int>& out) {
  if (text.find('\0') != std::string::npos) return false;
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return false;
  for (const auto& [key, value] : doc.items()) {
    if (value.is_number_unsigned()) {
      if (value.get<uint64_t>() > static_cast<uint64_t>(INT_MAX)) return false;
    } else if (!value.is_number_integer() || value.get<int64_t>() < INT_MIN || value.get<int64_t>() > INT_MAX) {
      return false;
    }
    out[key] = static_cast<int>(value.get<int64_t>());
  }
  return true;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetQuiet(true);  // a refused file warns on every input
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = FuzzFolder("aq-fuzz-prefs");  // the data directory, emptied before every input
  for (const auto& entry : fs::directory_iterator(dir)) fs::remove_all(entry.path());
  const std::string text(reinterpret_cast<const char*>(data), size);
  const fs::path file = dir / "prefs.json";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    FUZZ_CHECK(out.good(), "cannot write prefs.json");
  }

  Prefs prefs;
  FUZZ_CHECK(prefs.Open(dir.string()), "the data directory is writable, yet the store runs in memory");

  std::map<std::string, int> expected;
  if (Expected(text, expected)) {
    FUZZ_CHECK(prefs.Values() == expected, "the store does not hold the file's values");
    FUZZ_CHECK(fs::exists(file), "an accepted file was moved away");
    return 0;
  }
  FUZZ_CHECK(prefs.Values().empty(), "the store took a file that is not an object of key -> 32-bit integer");
  FUZZ_CHECK(!fs::exists(file), "a refused file was left in place");
  bool keptAside = false;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
      keptAside = ReadAll(entry.path()) == text;
  FUZZ_CHECK(keptAside, "a refused file was not kept aside as it was");
  return 0;
}
