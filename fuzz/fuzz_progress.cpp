// A progress file handed to --import-progress: the input is the file's bytes,
// read through ProgressFile::Read. A file it accepts must hold only progress
// keys, come back the same once written out again, and merge into a store
// without lowering anything there; a file it refuses must say why, naming
// the file. Nothing is reported by exception, so any exception is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFolder.h"
#include "engine/Log.h"
#include "game/levels/ProgressFile.h"

namespace fs = std::filesystem;

namespace {

// A store with a record of every kind, some better and some worse than
// what an input is likely to carry.
const ProgressFile::Entries kStored = {{"best_passed_beginner", 40}, {"best_passed_hard", 0}, {"best_level_passed", 12},
                                       {"moves_medium_3", 14},       {"moves_extra_1", 1},    {"mute", 1}};

bool FewerIsBetter(const std::string& key) { return key.rfind("moves_", 0) == 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Log::SetQuiet(true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path& dir = FuzzFolder("aq-fuzz-progress");
  const std::string path = (dir / "progress.json").string();
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(out.good(), "cannot write progress.json");
  }

  ProgressFile::Entries incoming;
  std::string why;
  if (!ProgressFile::Read(path, incoming, why)) {
    FUZZ_CHECK(incoming.empty(), "a refused file left entries behind");
    FUZZ_CHECK(why.rfind(path + ": ", 0) == 0, "a refusal does not name the file");
    return 0;
  }
  for (const auto& [key, value] : incoming)
    FUZZ_CHECK(ProgressFile::EntryError(key, value).empty(), "an accepted file holds what is not progress");
  FUZZ_CHECK(ProgressFile::Of(incoming) == incoming, "an accepted file holds what is not progress");

  // Written out and read back: the same entries.
  const std::string again = (dir / "again.json").string();
  FUZZ_CHECK(ProgressFile::Write(incoming, again, why), "the entries cannot be written out");
  ProgressFile::Entries back;
  FUZZ_CHECK(ProgressFile::Read(again, back, why) && back == incoming, "the written file reads back otherwise");

  // Merged into the store: nothing lowered, each key the better of the two.
  ProgressFile::Entries merged = kStored;
  for (const auto& [key, value] : ProgressFile::Gains(kStored, incoming)) merged[key] = value;
  for (const auto& [key, value] : kStored)
    if (!incoming.count(key)) FUZZ_CHECK(merged.at(key) == value, "a key the file does not hold changed");
  for (const auto& [key, value] : incoming) {
    const auto stored = kStored.find(key);
    const int best = stored == kStored.end() ? value
                     : FewerIsBetter(key)    ? std::min(value, stored->second)
                                             : std::max(value, stored->second);
    FUZZ_CHECK(merged.at(key) == best, "a merged key is not the better of the two records");
  }
  return 0;
}
