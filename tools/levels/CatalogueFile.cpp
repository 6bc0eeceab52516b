/*
 * Turns a text file with one JSON object per line into one table of entries per pack, stopping at
 * the first bad line. Read walks the lines and grows the tables, while ReadEntry judges one parsed
 * line and fills in its pack index and entry. The id a line must carry follows from how many
 * levels its pack already holds, so an accepted entry has to be appended before the next line is
 * judged. Ranges of codes and columns are not tested here.
 */
#include "tools/levels/CatalogueFile.h"

#include <cstdint>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/levels/PackInfo.h"

namespace {
// A number written as 3.0 is parsed as floating point and so is refused.
bool IsInt32(const nlohmann::json& value) {
  return value.is_number_integer() && value.get<int64_t>() >= INT32_MIN && value.get<int64_t>() <= INT32_MAX;
}

// The reason a parsed line is not a level of the export form, or "" when it is one.
std::string ReadEntry(const nlohmann::json& line, const CatalogueFile::Tables& tables, size_t& pack,
                      CatalogueEntry& entry) {
  if (!line.is_object()) return "not a JSON object";
  // Indexing a const JSON object with a missing key is undefined, so presence is settled before
  // the reads below.
  for (const char* field : {"pack", "id", "start", "end", "grid"})
    if (!line.contains(field)) return std::string("field \"") + field + "\" is missing";
  if (!line["pack"].is_string()) return "field \"pack\" must be a text";
  const std::string key = line["pack"].get<std::string>();
  const auto packs = PackInfo::All();
  for (pack = 0; pack < packs.size() && key != packs[pack].key; ++pack) {
  }
  if (pack == packs.size()) return "unknown pack \"" + key + "\"";
  // With two levels of a pack held, its next line must have id 3. Lines of different packs may be
  // mixed, as each pack counts alone.
  const size_t expectedId = tables[pack].size() + 1;
  if (!line["id"].is_number_integer() || line["id"].get<int64_t>() != static_cast<int64_t>(expectedId))
    return "field \"id\" must be " + std::to_string(expectedId) + " (ids run 1, 2, 3 ... in each pack)";
  for (const char* field : {"start", "end"})
    if (!IsInt32(line[field])) return std::string("field \"") + field + "\" must be a whole number";
  const nlohmann::json& grid = line["grid"];
  if (!grid.is_array() || grid.size() != 48) return "field \"grid\" must be a list of 48 whole numbers";
  entry.start = line["start"].get<int32_t>();
  entry.end = line["end"].get<int32_t>();
  for (size_t i = 0; i < 48; ++i) {
    // A bad cell can leave the entry half filled; Read appends it only when the reason is empty.
    if (!IsInt32(grid[i])) return "field \"grid\" must be a list of 48 whole numbers";
    entry.codes[i] = grid[i].get<int32_t>();
  }
  return "";
}
}  // namespace

bool CatalogueFile::Read(const std::string& path, Tables& tables, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be opened";
    return false;
  }
  tables.assign(PackInfo::All().size(), {});
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    // Blank lines are skipped but still counted, so error messages give the line's place in the
    // file.
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (line.is_discarded()) {
      error = path + ":" + std::to_string(number) + ": not valid JSON";
      return false;
    }
    size_t pack = 0;
    CatalogueEntry entry{};
    const std::string reason = ReadEntry(line, tables, pack, entry);
    if (!reason.empty()) {
      error = path + ":" + std::to_string(number) + ": " + reason;
      return false;
    }
    tables[pack].push_back(entry);
  }
  // getline ends the loop on a read error as well as at the end of the file; bad() keeps a broken
  // read from passing as a shorter catalogue.
  if (in.bad()) {
    error = path + ": read failed";
    return false;
  }
  return true;
}
