/*
 * Converts between the preferences store's values and progress files, and decides which of two
 * records to keep. The key parsers at the top classify a key by its prefix, pack and level;
 * validation, filtering and merging all rest on them. Reading goes through ReadStore and then
 * TakeVersion, which lifts the catalogue version out so that it can decide whether per-level
 * records stay. An import is Read followed by Merge, which needs the version already removed,
 * while an export is Write, which puts one in.
 */
#include "game/levels/ProgressFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/FileRead.h"
#include "engine/Log.h"
#include "engine/OutputFile.h"
#include "engine/Prefs.h"
#include "game/levels/CatalogueVersion.h"
#include "game/levels/PackInfo.h"

namespace ProgressFile {

namespace {

constexpr std::string_view kPassedPrefix = "best_passed_";
constexpr std::string_view kMovesPrefix = "moves_";
constexpr std::string_view kHintsPrefix = "hints_";
constexpr std::string_view kPerfectPrefix = "perfect_";

// How two records of one key combine.
enum class Better { Unknown, Higher, Lower };

// A string shorter than the prefix simply fails to match, since substr clamps the length.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// A level number as written in a key: digits only, no sign, no leading zero.
bool LevelOf(std::string_view digits, const PackInfo& pack, int& level) {
  // At most 9 digits, so the largest value, 999999999, fits an int and std::stoi cannot overflow.
  // Refusing a leading zero rules out level 0 and leaves each level a single spelling: "7" but not
  // "07".
  if (digits.empty() || digits.size() > 9 || digits[0] == '0') return false;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return false;
  level = std::stoi(std::string(digits));
  return level <= static_cast<int>(pack.table.size());
}

// The pack whose levels passed `key` counts ("best_passed_<pack>" or its
// older record); none for any other key.
const PackInfo* PassedPackOf(std::string_view key) {
  // A key with this prefix is settled here, even when the pack is unknown; the older keys are
  // tried only for other keys.
  if (StartsWith(key, kPassedPrefix)) return PackInfo::ByKey(key.substr(kPassedPrefix.size()));
  for (const PackInfo& pack : PackInfo::All())
    if (pack.legacyProgressKey && key == pack.legacyProgressKey) return &pack;
  return nullptr;
}

// Whether `key` is `prefix` then "<pack>_<level>" of a level the pack has.
bool IsLevelKey(std::string_view key, std::string_view prefix) {
  if (!StartsWith(key, prefix)) return false;
  const std::string_view rest = key.substr(prefix.size());
  // Cuts at the last underscore, so a pack key may contain underscores itself. "moves_beginner_12"
  // leaves "beginner_12", which splits into pack "beginner" and level "12".
  const size_t cut = rest.rfind('_');
  int level = 0;
  if (cut == std::string_view::npos) return false;
  const PackInfo* pack = PackInfo::ByKey(rest.substr(0, cut));
  return pack && LevelOf(rest.substr(cut + 1), *pack, level);
}

// Unknown doubles as the test for a key that is no progress record; EntryError refuses keys on it.
Better BetterOf(std::string_view key) {
  if (PassedPackOf(key) || IsLevelKey(key, kPerfectPrefix)) return Better::Higher;
  if (IsLevelKey(key, kMovesPrefix) || IsLevelKey(key, kHintsPrefix)) return Better::Lower;
  return Better::Unknown;
}

// An object of key -> integer at `path`, as the store keeps it. `missingIsEmpty`:
// no file reads as no values (a store nothing was saved in yet).
// A value of "catalogue_version" that is not a 32-bit integer is left out
// and given, as JSON, in `badVersion`.
bool ReadStore(const std::string& path, bool missingIsEmpty, Entries& out, std::string& why, std::string& badVersion) {
  std::string text, reason;
  switch (FileRead::Regular(path, FileRead::kConfigLimit, text, reason)) {
    case FileRead::Result::Missing:
      if (missingIsEmpty) return true;
      why = path + ": no such file";
      return false;
    case FileRead::Result::Failed: why = path + ": cannot be read (" + reason + ")"; return false;
    case FileRead::Result::Ok: break;
  }
  reason = Prefs::Parse(text, out, kCatalogueVersionKey, badVersion);
  if (reason.empty()) return true;
  // Values parsed before the error was found are discarded, so a failed read yields no entries.
  out.clear();
  why = path + ": " + reason;
  return false;
}

// The catalogue version `values` are of, taken out of them: 1 without one, 0
// (an error naming `path` and the key) when it is not a version.
int TakeVersion(Entries& values, const std::string& badVersion, const std::string& path) {
  const auto it = values.find(kCatalogueVersionKey);
  int version = kFirstCatalogueVersion;
  // A version that could not be parsed arrives in `badVersion`, while one that parsed but is below
  // 1 is still in `values`. Both end as 0, which no real version equals, so callers can tell them
  // from a missing key, which gives 1.
  if (!badVersion.empty() || (it != values.end() && it->second < 1)) {
    Log::Error(path + ": \"" + kCatalogueVersionKey + "\" is " +
               (badVersion.empty() ? std::to_string(it->second) : badVersion) +
               ", not a catalogue version (a whole number from 1); its per-level records are taken for another "
               "catalogue's");
    version = 0;
  } else if (it != values.end()) {
    version = it->second;
  }
  // Erased only after the message above has used the entry. Left in, the version would be treated
  // as one more progress value by the callers.
  if (it != values.end()) values.erase(it);
  return version;
}

bool IsRecordKey(std::string_view key) {
  return IsLevelKey(key, kMovesPrefix) || IsLevelKey(key, kHintsPrefix) || IsLevelKey(key, kPerfectPrefix);
}

// Removes moves, hints and perfect passes; the levels passed stay, since they hold across
// catalogues. Returns how many went.
int DropRecords(Entries& values) {
  return static_cast<int>(std::erase_if(values, [](const auto& entry) { return IsRecordKey(entry.first); }));
}

std::string VersionName(int version) { return version > 0 ? std::to_string(version) : "(none readable)"; }

bool WriteText(const std::string& path, const std::string& text, std::string& why) {
  if (OutputFile::Write(FileOps::System(), path, {text}, true, why)) return true;
  why = path + ": cannot be written (" + why + ")";
  return false;
}

}  // namespace

// The checks run from general to specific: the key must be known before its value is judged, and
// negatives are refused for all progress keys before the upper limits apply. Zero is accepted for
// each of them. The version key is handled first because BetterOf would call it Unknown.
std::string EntryError(const std::string& key, int value) {
  if (key == kCatalogueVersionKey)
    return value >= 1 ? std::string()
                      : "value of \"" + key + "\" is " + std::to_string(value) + ", not a catalogue version";
  if (BetterOf(key) == Better::Unknown)
    return "\"" + key +
           "\" is not a progress key (best_passed_<pack>, moves_<pack>_<level>, hints_<pack>_<level>, "
           "perfect_<pack>_<level>; packs: " +
           PackInfo::KeyList() + ")";
  if (value < 0) return "value of \"" + key + "\" is negative";
  if (IsLevelKey(key, kPerfectPrefix) && value > 1)
    return "value of \"" + key + "\" is " + std::to_string(value) + ", not 0 or 1";
  if (const PackInfo* pack = PassedPackOf(key); pack && value > static_cast<int>(pack->table.size()))
    return "value of \"" + key + "\" is " + std::to_string(value) + ", past the " + std::to_string(pack->table.size()) +
           " levels of pack \"" + pack->key + "\"";
  return {};
}

// Filters silently where Read refuses: a store also holds settings, which are expected here and
// just skipped. A valid catalogue version passes, so it travels along with the records.
Entries Of(const Entries& values) {
  Entries progress;
  for (const auto& [key, value] : values)
    if (EntryError(key, value).empty()) progress[key] = value;
  return progress;
}

std::string Text(const Entries& progress) {
  // Starting from an explicit object makes empty progress print as {} rather than null.
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : progress) doc[key] = value;
  return doc.dump(1) + "\n";
}

bool Read(const std::string& path, Entries& out, std::string& why) {
  out.clear();
  Entries entries;
  std::string badVersion;
  if (!ReadStore(path, false, entries, why, badVersion)) return false;
  // Taken out before the entries are checked, so an unusable version costs the file its per-level
  // records but does not get it refused.
  const int version = TakeVersion(entries, badVersion, path);
  // Runs before any records are dropped, so a bad entry refuses the file whatever its version.
  // `out` is filled only at the very end and stays empty on failure.
  for (const auto& [key, value] : entries)
    if (std::string reason = EntryError(key, value); !reason.empty()) {
      why = path + ": " + reason;
      return false;
    }
  if (version != kCatalogueVersion) {
    const int dropped = DropRecords(entries);
    Log::Info(path + " holds progress of catalogue version " + VersionName(version) + ", the game's is " +
              std::to_string(kCatalogueVersion) + ": its " + std::to_string(dropped) +
              " per-level records are left out, its levels passed taken");
  }
  out = std::move(entries);
  return true;
}

bool Stored(const std::string& dataDir, Entries& out, std::string& why) {
  out.clear();
  const std::string path = (std::filesystem::path(dataDir) / "prefs.json").string();
  std::string badVersion;
  if (!ReadStore(path, true, out, why, badVersion)) return false;
  // Nothing saved yet: the result stays empty, without even a version entry. An unreadable version
  // alone does not count as nothing, and goes on to be reported.
  if (out.empty() && badVersion.empty()) return true;
  int version = TakeVersion(out, badVersion, path);
  if (version == 0) {
    // Of no catalogue anyone can tell: only what holds for every catalogue.
    DropRecords(out);
    version = kCatalogueVersion;
  }
  // Puts back the version TakeVersion removed, so a later Write labels the records with their own
  // catalogue. A store without the key gets 1, not the program's version.
  out[kCatalogueVersionKey] = version;
  return true;
}

Entries Gains(const Entries& stored, const Entries& incoming) {
  Entries gains;
  for (const auto& [key, value] : incoming) {
    auto have = stored.find(key);
    if (have == stored.end()) {
      gains[key] = value;
      continue;
    }
    // Strict comparison, so equal records are no gain. With 12 moves stored, an incoming 10 is
    // taken and 12 or 15 is not; with 41 levels passed, an incoming 30 is not taken. A key the
    // store lacks is taken above, even with value 0.
    const bool better = BetterOf(key) == Better::Lower ? value < have->second : value > have->second;
    if (better) gains[key] = value;
  }
  return gains;
}

bool Write(const Entries& values, const std::string& path, std::string& why) {
  Entries progress = Of(values);
  // emplace leaves an existing version alone. Of() has already removed one below 1, so such values
  // get the program's version.
  progress.emplace(kCatalogueVersionKey, kCatalogueVersion);  // unless the values say whose they are
  return WriteText(path, Text(progress), why);
}

int Merge(Prefs& prefs, const Entries& incoming) {
  // Compares against the live store, and passes only the improvements on in a single SetInts call.
  // A result of 0 means nothing was better, not that saving failed.
  const Entries gains = Gains(prefs.Values(), incoming);
  if (gains.empty()) return 0;  // the store's file stays as it is
  return prefs.SetInts(gains) ? static_cast<int>(gains.size()) : -1;
}

std::string ExportProgressBackup(const Prefs& prefs, const std::string& dataDir, const std::string& date,
                                 std::string& why) {
  // The length is tested first, so positions 4 and 7 exist when they are read. Allowing only
  // digits and hyphens keeps path separators out of the file name built below.
  const bool isDate = date.size() == 10 && date[4] == '-' && date[7] == '-' &&
                      std::all_of(date.begin(), date.end(),
                                  [](char c) { return c == '-' || std::isdigit(static_cast<unsigned char>(c)); });
  if (!isDate) {
    why = "\"" + date + "\" is not a date like 2026-12-24";
    return {};
  }
  const std::string path = (std::filesystem::path(dataDir) / ("progress-backup-" + date + ".json")).string();
  return Write(prefs.Values(), path, why) ? path : std::string();
}

}  // namespace ProgressFile
