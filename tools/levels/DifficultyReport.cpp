/*
 * Runs the analysis over the whole catalogue, searches it for near-repeats, and writes the results
 * out as text and charts. Of() lays the levels of all packs end to end in one list, and a pair
 * refers to its levels by index in that list. The same order of packs and levels is what lets
 * Name() turn an index back into a pack and an id, so `packs` must not be reordered afterwards.
 */
#include "tools/levels/DifficultyReport.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tools/levels/DifficultyChart.h"

namespace {
// The steady clock is not moved by changes to the system time, so the span cannot come out
// negative.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  // Closing flushes what is still buffered, so the test below also catches a write that fails only
  // at the end. A failed open shows up in the same test.
  file.close();
  if (file) return true;
  error = "cannot write " + path.string() + ": " + std::strerror(errno);
  return false;
}
}  // namespace

DifficultyReport DifficultyReport::Of(std::span<const CatalogueCheck::Table> tables) {
  DifficultyReport report;
  std::vector<NearRepeats::Level> all;
  std::vector<size_t> packOf;
  const auto start = std::chrono::steady_clock::now();
  for (const CatalogueCheck::Table& table : tables) {
    Pack pack{table.targets->key, {}, {}};
    for (const CatalogueEntry& entry : table.entries) {
      pack.levels.push_back(LevelAnalysis::Of(entry));
      all.push_back({&entry, pack.levels.back().routeMask});
      // The pack is pushed only after its levels, so the current size is its index. Packs of 3 and
      // 2 levels give 0, 0, 0, 1, 1.
      packOf.push_back(report.packs.size());
    }
    report.packs.push_back(std::move(pack));
  }
  report.analysisSeconds = SecondsSince(start);

  const auto pairStart = std::chrono::steady_clock::now();
  report.pairs = NearRepeats::Find(all);
  report.pairSeconds = SecondsSince(pairStart);

  // Must come before the pairs are counted, because it replaces the whole figures object, pair
  // counts included.
  for (Pack& pack : report.packs) pack.figures = DifficultyFigures::Of(pack.key, pack.levels);
  for (const NearRepeat& pair : report.pairs) {
    const size_t a = packOf[pair.first], b = packOf[pair.second];
    if (a == b) {
      ++report.packs[a].figures.pairsWithin;
    } else {
      // A pair across two packs counts once in each, so these counts add up to twice the number of
      // such pairs.
      ++report.packs[a].figures.pairsAcross;
      ++report.packs[b].figures.pairsAcross;
    }
  }
  return report;
}

std::string DifficultyReport::Name(size_t level) const {
  for (const Pack& pack : packs) {
    // With packs of 3 and 2 levels, index 4 passes the first pack, becomes 1, and is named as id 2
    // of the second.
    if (level < pack.levels.size()) return pack.key + " " + std::to_string(level + 1);
    level -= pack.levels.size();
  }
  return "level " + std::to_string(level);
}

std::string DifficultyReport::Summary() const {
  std::string md = DifficultyFigures::SummaryHeader();
  for (const Pack& pack : packs) md += pack.figures.SummaryRow();
  md += "\nnear-repeat pairs in the whole catalogue: " + std::to_string(pairs.size()) + "\n";
  return md;
}

std::string DifficultyReport::PairList() const {
  std::string text;
  for (const NearRepeat& pair : pairs) {
    text += Name(pair.first) + " ~ " + Name(pair.second) + ": ";
    text += pair.sameRoute ? "the same route cells"
                           : "shape classes differ in " + std::to_string(pair.differentCells) + " cells";
    text += pair.mirrored ? ", mirrored\n" : "\n";
  }
  return text;
}

bool DifficultyReport::Write(const std::string& folder, std::string& error) const {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A folder that already exists is not an error, and the error code form reports failure without
  // throwing.
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot make " + folder + ": " + ec.message();
    return false;
  }
  const fs::path dir(folder);
  for (const Pack& pack : packs) {
    if (!WriteText(dir / (pack.key + "-difficulty.md"), pack.figures.Markdown(), error)) return false;
    if (!WriteText(dir / (pack.key + "-difficulty.svg"), DifficultyChart::Svg(pack.key, pack.levels, pack.figures),
                   error))
      return false;
  }
  // Stops at the first failure, keeping its reason in `error`; files written before it stay in the
  // folder.
  return WriteText(dir / "difficulty.md", "# Difficulty of every pack\n\n" + Summary(), error) &&
         WriteText(dir / "near-repeats.txt", PairList(), error);
}
