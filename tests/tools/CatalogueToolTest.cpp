// The catalogue tool, run as a program: the compiled-in catalogue passes its
// check, the export has its fixed form, the check catches broken catalogues,
// and the generator gives the committed tables again, byte for byte.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/levels/CatalogueVersion.h"
#include "game/levels/LevelPath.h"
#include "game/levels/PackInfo.h"
#include "tools/levels/CatalogueSeed.h"

namespace fs = std::filesystem;

namespace {

// The build passes in the tool's path. If it is empty, SetUp fails the test before its body runs.
const std::string kTool = AQ_LEVELS_EXE;
// The tables in the source tree, found from the tests' folder. They are read for comparison; each
// test writes to its own temporary folder.
const fs::path kCommitted = fs::path(AQ_TESTS_DIR) / ".." / "game" / "levels" / "catalogue";

// The expected count is summed from PackInfo, so it follows a change of pack sizes, while the line
// numbers written out in the tests below do not.
size_t AllLevels() {
  size_t levels = 0;
  for (const PackInfo& pack : PackInfo::All()) levels += static_cast<size_t>(pack.levels);
  return levels;
}

// The status is the tool's exit code, or -1 when it could not be started through the pipe or did
// not exit by itself, as after a crash. No test expects -1.
struct Result {
  int status;
  std::string output;  // stdout and stderr
};

// The command goes through a shell, so callers put single quotes round the paths in `arguments`.
// Joining stderr to stdout lets a test look for an error message and a normal line in the same
// text.
Result RunTool(const std::string& arguments) {
  const std::string command = "'" + kTool + "' " + arguments + " 2>&1";
  Result result{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[65536];
  // Reading up to the end of the output before pclose matters: a tool with more to say than the
  // pipe holds would otherwise stay blocked on its write.
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// Binary mode keeps each byte as it is for the table comparisons. A file that can't be opened
// gives an empty text, not an error, so a caller for whom that matters has to check for it.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A newline at the very end adds no empty line: "a\nb\n" gives two lines. The export's line count
// can therefore be compared directly with the number of levels.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each test works in a folder named by process and test, so tests run side by side don't overwrite
// each other's files.
class CatalogueTool : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(kTool.empty()) << "aqueduct-levels was not built";
    m_dir = fs::temp_directory_path() /
            ("aq-levels-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process number can come round again, so whatever an earlier run left under the same name
    // is cleared first.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  fs::path m_dir;
};

TEST_F(CatalogueTool, CompiledCatalogueVerifies) {
  const Result r = RunTool("verify");
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string ok = "catalogue ok: " + std::to_string(AllLevels()) + " levels in " +
                         std::to_string(PackInfo::All().size()) + " packs";
  EXPECT_NE(r.output.find(ok), std::string::npos) << r.output;
}

TEST_F(CatalogueTool, StatsShowEveryPackOnTarget) {
  const Result r = RunTool("stats");
  EXPECT_EQ(r.status, 0);
  // The newline after the key asks for it at the end of a line, so a key that is merely mentioned
  // in the middle of some other line doesn't count.
  for (const PackInfo& pack : PackInfo::All())
    EXPECT_NE(r.output.find(std::string(pack.key) + "\n"), std::string::npos) << pack.key;
  EXPECT_EQ(r.output.find("off target"), std::string::npos) << r.output;
}

TEST_F(CatalogueTool, ExportListsEveryLevelInPackAndIdOrder) {
  const Result r = RunTool("export");
  ASSERT_EQ(r.status, 0);
  const std::vector<std::string> lines = Lines(r.output);
  // Since stderr is in the same text, a stray warning would also show up here as one line too
  // many.
  ASSERT_EQ(lines.size(), AllLevels());
  // The first level is held in full, which fixes the order of the fields and the absence of spaces
  // for whoever reads the export.
  EXPECT_EQ(lines.front(),
            "{\"pack\":\"beginner\",\"id\":1,\"start\":4,\"end\":5,\"grid\":[0,0,0,4,1,6,0,0,4,6,0,3,0,0,3,1,5,0,0,0,0,4,"
            "6,0,0,0,0,2,0,0,0,0,4,6,0,0,0,0,2,4,5,0,1,0,3,6,1,0]}");
  const struct {
    size_t line;
    const char* prefix;
  } marks[] = {{799, "{\"pack\":\"beginner\",\"id\":800,"},
               {800, "{\"pack\":\"medium\",\"id\":1,\"start\":2,\"end\":5,"},
               {1600, "{\"pack\":\"hard\",\"id\":1,\"start\":4,\"end\":3,"},
               {2400, "{\"pack\":\"extra\",\"id\":1,\"start\":2,\"end\":1,"},
               {3499, "{\"pack\":\"extra\",\"id\":1100,"}};
  // Searching backwards from position 0 can match at the start alone, so this is a test for a
  // prefix.
  for (const auto& mark : marks) EXPECT_EQ(lines[mark.line].rfind(mark.prefix, 0), 0u) << lines[mark.line];
}

// Each case breaks an exported catalogue in one place; the check must name the fault.
TEST_F(CatalogueTool, VerifyNamesTheFaultsOfABrokenCatalogue) {
  const std::vector<std::string> good = Lines(RunTool("export").output);
  ASSERT_EQ(good.size(), AllLevels());
  using Json = nlohmann::json;
  // Works on a fresh copy, so no case sees another's change. The JSON library writes the fields
  // back in alphabetical order, so an edited line differs from the export in form as well, and the
  // tool has to find fields by name.
  auto edited = [&](size_t index, const std::function<void(Json&)>& change) {
    std::vector<std::string> lines = good;
    Json level = Json::parse(lines[index]);
    change(level);
    lines[index] = level.dump();
    return lines;
  };
  // The level must have an empty cell, as nothing else ends the loop.
  auto firstEmptyCell = [](const Json& level) {
    size_t cell = 0;
    while (level["grid"][cell].get<int>() != 0) ++cell;
    return cell;
  };
  // The grid is stored row by row, six cells to a row, so row 7, column 4 is cell 46. Taking the
  // third cell of the traced path puts the break beyond the path's first cells.
  auto thirdPathCell = [](const Json& level) {
    std::array<int32_t, 48> codes{};
    for (size_t i = 0; i < 48; ++i) codes[i] = level["grid"][i].get<int32_t>();
    const LevelPath path = LevelPath::Trace(level["start"].get<int>(), level["end"].get<int>(), codes);
    return static_cast<size_t>(path.cells[2].row * 6 + path.cells[2].column);
  };
  const Json medium1 = Json::parse(good[800]);
  // The catalogue without one line; the last extra level is line 3499 however many packs follow.
  auto without = [&](size_t index) {
    std::vector<std::string> lines = good;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
    return lines;
  };
  const size_t extraLast = 3499;
  // Each line's id set back to the one its place holds.
  auto renumbered = [&](std::vector<std::string> lines) {
    // Ids go by position, so a reordered pack still counts 1, 2, 3 and the check meets the wrong
    // order of difficulty, not ids out of place. The list must be as long as `good`, and lines may
    // only have moved within their pack, since the pack name travels with the line.
    for (size_t i = 0; i < lines.size(); ++i) {
      Json level = Json::parse(lines[i]);
      level["id"] = Json::parse(good[i])["id"];
      lines[i] = level.dump();
    }
    return lines;
  };
  // Lines [from, to) in reverse order, or ordered by their tile counts.
  auto reversed = [&](size_t from, size_t to) {
    // With 100 and 800, old beginner level 800 becomes level 101 and old level 101 becomes level
    // 800, while the first hundred stay where they were.
    std::vector<std::string> lines = good;
    std::reverse(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.begin() + static_cast<std::ptrdiff_t>(to));
    return renumbered(lines);
  };
  auto tiles = [](const std::string& line) {
    int count = 0;
    const Json level = Json::parse(line);
    for (const Json& code : level["grid"]) count += code.get<int>() != 0;
    return count;
  };
  auto byTiles = [&](size_t from, size_t to) {
    std::vector<std::string> lines = good;
    // A stable sort leaves levels with equal tile counts in their old order, so the broken
    // catalogue is the same with every standard library.
    std::stable_sort(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.begin() + static_cast<std::ptrdiff_t>(to),
                     [&](const std::string& a, const std::string& b) { return tiles(a) < tiles(b); });
    return renumbered(lines);
  };
  // `count` lines from `from` written over those from `to`, their pack names kept.
  auto copied = [&](size_t from, size_t to, size_t count) {
    // Reads from `good` and writes to the copy. Copying 800 lines from 800 to 1600 gives hard the
    // grids of medium, so its median can't be above medium's.
    std::vector<std::string> lines = good;
    for (size_t i = 0; i < count; ++i) {
      Json level = Json::parse(good[from + i]);
      level["pack"] = Json::parse(good[to + i])["pack"];
      level["id"] = Json::parse(good[to + i])["id"];
      lines[to + i] = level.dump();
    }
    return lines;
  };
  // Only zeros are replaced, so the level's own path stays whole and the added tiles open further
  // routes beside it.
  auto everyEmptyBent = [](Json& level) {
    for (Json& code : level["grid"])
      if (code.get<int>() == 0) code = 3;
  };
  // The path's cells are marked first and the rest emptied after, which leaves the route intact
  // with no tile off it to turn to. The pack already has one level like this, so the edit makes
  // the second.
  auto onlyThePath = [](Json& level) {
    std::array<int32_t, 48> codes{};
    for (size_t i = 0; i < 48; ++i) codes[i] = level["grid"][i].get<int32_t>();
    const LevelPath path = LevelPath::Trace(level["start"].get<int>(), level["end"].get<int>(), codes);
    std::array<bool, 48> onPath{};
    for (int i = 0; i < path.length; ++i)
      onPath[static_cast<size_t>(path.cells[i].row * 6 + path.cells[i].column)] = true;
    for (size_t i = 0; i < 48; ++i)
      if (!onPath[i]) level["grid"][i] = 0;
  };
  // The line index is the pack's first line plus the id less one: 1604 is hard level 5 (1600 + 4).
  // An edit may cause further faults, and the test asks only that the named one is among them. The
  // two cases with the same reversal look for two different faults of one catalogue.
  const struct {
    const char* name;
    std::vector<std::string> lines;
    std::string fault;
  } cases[] = {
      {"drawn level changed", edited(0, [](Json& l) { l["grid"][3] = 3; }),
       "FAIL beginner level 1: differs from its drawing"},
      {"path broken", edited(9, [&](Json& l) { l["grid"][thirdPathCell(l)] = 0; }),
       "FAIL beginner level 10: the path breaks"},
      {"code out of range", edited(2, [&](Json& l) { l["grid"][firstEmptyCell(l)] = 9; }), "is outside 0..6"},
      {"source in column 0", edited(3, [](Json& l) { l["start"] = 0; }),
       "FAIL beginner level 4: start 0 is outside 1..5"},
      {"drain cell empty", edited(4, [](Json& l) { l["grid"][l["end"].get<size_t>()] = 0; }),
       "FAIL beginner level 5: drain cell holds 0, not 1, 3 or 6"},
      {"a grid twice", edited(801, [&](Json& l) { l["grid"] = medium1["grid"]; }),
       "FAIL medium level 2: same grid as medium level 1"},
      {"column counts off", edited(2000, [](Json& l) { l["end"] = (l["end"].get<int>() + 1) % 6; }),
       "FAIL hard: end = "},
      {"a pack short", without(extraLast), "FAIL extra: 1099 levels, expected 1100"},
      // How the levels play.
      {"a second route", edited(1604, [&](Json& l) { everyEmptyBent(l); }),
       "FAIL hard level 5: 3 or more routes, not one"},
      {"a second level without a live choice", edited(1100, [&](Json& l) { onlyThePath(l); }),
       "FAIL medium: 2 levels without a live choice, not one"},
      {"difficulty falling", reversed(100, 800), "FAIL beginner: difficulty trend by level id -"},
      {"a hundred easier than the one before", reversed(100, 800),
       "FAIL beginner: difficulty median of levels 201-300 is"},
      {"pack medians not rising", copied(800, 1600, 800), "FAIL hard: difficulty median"},
      {"tile counts climbing", byTiles(100, 800), "FAIL beginner: levels 101-200: mean tiles"},
      {"a near repeat",
       edited(801,
              [&](Json& l) {
                // The whole level is replaced, id included, so the id has to be set back to 2.
                // Filling one empty cell then keeps the grids from being equal, which would be
                // reported as the same grid instead.
                l = medium1;
                l["id"] = 2;
                l["grid"][firstEmptyCell(medium1)] = 2;
              }),
       "FAIL medium level 1: nearly repeats medium level 2 (shape classes differ in 1 cells)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = m_dir / "catalogue.jsonl";
    std::ofstream out(file);
    for (const std::string& line : c.lines) out << line << "\n";
    // Closed before the tool starts, or the last lines could still be in the stream's buffer and
    // missing from the file.
    out.close();
    const Result r = RunTool("verify --input '" + file.string() + "'");
    // Status 1 means the catalogue was read and failed its check. Unreadable input gives 2, so an
    // edit has to leave its line a well-formed level.
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(c.fault), std::string::npos) << r.output;
  }
}

TEST_F(CatalogueTool, BadInputIsRefusedWithTheReason) {
  // A plain file used as a parent folder: nothing can be created beneath it, whatever rights the
  // tests run with.
  const fs::path notADirectory = m_dir / "file";
  std::ofstream(notADirectory) << "x";
  const fs::path badJson = m_dir / "bad.jsonl";
  // Valid JSON with a grid of two cells, so it is the check of the field that refuses it, not the
  // parser.
  std::ofstream(badJson) << "{\"pack\":\"beginner\",\"id\":1,\"start\":4,\"end\":5,\"grid\":[0,0]}\n";
  // Status 2 stands for arguments or input the tool can't use, and 1 for an output folder it can't
  // make.
  const struct {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {"", 2, "usage: aqueduct-levels"},
      {"frobnicate", 2, "unknown command \"frobnicate\""},
      {"generate --out x", 2, "generate needs --seed N and --out DIR"},
      {"generate --seed 12ab --out x", 2, "--seed takes a whole number, not \"12ab\""},
      {"generate --seed 1 --out '" + (notADirectory / "tables").string() + "'", 1, "cannot make"},
      {"verify --colour", 2, "--colour needs a value"},
      {"verify --input '" + (m_dir / "missing.jsonl").string() + "'", 2, "missing.jsonl: cannot be opened"},
      {"verify --input '" + badJson.string() + "'", 2, "bad.jsonl:1: field \"grid\" must be a list of 48 whole numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Result r = RunTool(c.arguments);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

// The report prints every pack's row and writes each pack's chart and table.
TEST_F(CatalogueTool, ReportWritesEachPacksChartAndTable) {
  const fs::path out = m_dir / "report";
  const Result r = RunTool("report --out '" + out.string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("| pack | levels with more than one route |"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("near-repeat pairs in the whole catalogue: "), std::string::npos) << r.output;
  for (const PackInfo& pack : PackInfo::All()) {
    SCOPED_TRACE(pack.key);
    EXPECT_NE(r.output.find("| " + std::string(pack.key) + " | "), std::string::npos);
    const std::string svg = ReadFile(out / (std::string(pack.key) + "-difficulty.svg"));
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    size_t dots = 0;
    // Each search starts one character past the last match, or it would find the same circle for
    // ever.
    for (size_t at = svg.find("<circle"); at != std::string::npos; at = svg.find("<circle", at + 1)) ++dots;
    EXPECT_EQ(dots, static_cast<size_t>(pack.levels) + 1);  // one per level and the legend's
    const std::string table = ReadFile(out / (std::string(pack.key) + "-difficulty.md"));
    EXPECT_NE(table.find("| levels | " + std::to_string(pack.levels) + " |"), std::string::npos) << table;
    EXPECT_NE(table.find("| levels with no live choice | "), std::string::npos) << table;
    EXPECT_NE(table.find("| 101-200 | "), std::string::npos) << table;
  }
  // An absent file reads as empty too, so this covers both its existence and its content. The list
  // of near repeats is only asked to exist, as it may have nothing in it.
  EXPECT_FALSE(ReadFile(out / "difficulty.md").empty());
  EXPECT_TRUE(fs::exists(out / "near-repeats.txt"));

  const fs::path notADirectory = m_dir / "file";
  std::ofstream(notADirectory) << "x";
  const Result bad = RunTool("report --out '" + (notADirectory / "report").string() + "'");
  EXPECT_EQ(bad.status, 1) << bad.output;
  EXPECT_NE(bad.output.find("cannot make"), std::string::npos) << bad.output;
}

// Two runs with the committed seed give the same bytes, and those are the committed tables.
TEST_F(CatalogueTool, GeneratorRebuildsTheCommittedTables) {
  const std::string seed = std::to_string(kCatalogueSeed);
  // Two runs tell two failures apart: tables that differ from each other mean the generator isn't
  // repeatable, while equal ones that differ from the committed table mean the generator and that
  // table no longer belong together.
  for (const char* run : {"first", "second"}) {
    const Result r = RunTool("generate --seed " + seed + " --out '" + (m_dir / run).string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;
  }
  for (const PackInfo& pack : PackInfo::All()) {
    const std::string table = std::string(pack.key) + ".inc";
    SCOPED_TRACE(table);
    const std::string first = ReadFile(m_dir / "first" / table);
    // Without this, a table missing from both runs and from the source tree would compare as
    // equal.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, ReadFile(m_dir / "second" / table));
    // Comparing inside EXPECT_TRUE keeps two whole tables out of the failure message, which gives
    // the command instead.
    EXPECT_TRUE(first == ReadFile(kCommitted / table))
        << "the committed table differs from `aqueduct-levels generate --seed " << seed << "`";
  }
  // The same tables keep the committed version.
  EXPECT_EQ(ReadFile(m_dir / "first" / "version.inc"), ReadFile(kCommitted / "version.inc"));
}

// The plan holds for other seeds too: generate checks its own tables and fails on any miss.
TEST_F(CatalogueTool, OtherSeedsGiveOtherTablesThatAlsoPass) {
  const Result r = RunTool("generate --seed 987654321 --out '" + m_dir.string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(ReadFile(m_dir / "hard.inc"), ReadFile(kCommitted / "hard.inc"));
  // Other tables are another catalogue: the next version number.
  const std::string version = ReadFile(m_dir / "version.inc");
  // The newline in front ties the number to the start of its line: with a current version of 3,
  // "4, 0x" is found there, but not as the end of "14, 0x".
  EXPECT_NE(version.find("\n" + std::to_string(kCatalogueStamp.version + 1) + ", 0x"), std::string::npos) << version;
}

}  // namespace
