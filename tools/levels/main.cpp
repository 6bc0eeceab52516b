// aqueduct-levels: the level catalogue tool.
//   export                      the compiled-in catalogue as JSON lines
//   stats [--input FILE]        each pack's figures beside their targets
//   verify [--input FILE]       every rule and figure; exit 1 with the faults
//                               (--input: a catalogue in the export form instead of the compiled one)
//   generate --seed N --out DIR write every pack's table for seed N into DIR
//   joined [--trials N] [--seed N]
//                               how often the random start angles already join a level
//   report [--input FILE] [--out DIR]
//                               each pack's difficulty figures (routes, live choices,
//                               search beyond the route, near repeats); --out also
//                               writes each pack's chart and table into DIR
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "game/levels/CatalogueVersion.h"
#include "game/levels/PackInfo.h"
#include "tools/levels/CatalogueCheck.h"
#include "tools/levels/CatalogueFile.h"
#include "tools/levels/CatalogueGenerator.h"
#include "tools/levels/DifficultyReport.h"
#include "tools/levels/JoinedAtStart.h"
#include "tools/levels/PackFigures.h"
#include "tools/levels/PackReport.h"

namespace {
constexpr const char* kUsage =
    "usage: aqueduct-levels export | stats [--input FILE] | verify [--input FILE] | generate --seed N --out DIR |\n"
    "       joined [--trials N] [--seed N] | report [--input FILE] [--out DIR]\n";

// Seed and trials are optional so that a missing value differs from a given 0: Generate refuses to
// run without a seed, while Joined falls back to defaults. For the two strings, empty means not
// given.
struct Options {
  std::optional<uint64_t> seed;
  std::optional<long> trials;
  std::string out;
  std::string input;
};

bool ParseNumber(const std::string& text, uint64_t& value) {
  // Nineteen digits reach at most 9999999999999999999, below the 64-bit limit of about 1.8e19, so
  // stoull cannot overflow and throw. The digit test also turns away signs, spaces and decimal
  // points.
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoull(text);
  return true;
}

// Parses the options after the command; prints the reason and returns false on a bad one.
bool ParseOptions(int argc, char** argv, Options& options) {
  // argv[0] is the program and argv[1] the command, so options begin at 2.
  for (int i = 2; i < argc; ++i) {
    const std::string name = argv[i];
    // Every option takes a value, so a name in last place is refused here, before it is even
    // checked for being known.
    if (i + 1 >= argc) {
      std::cerr << "aqueduct-levels: " << name << " needs a value\n" << kUsage;
      return false;
    }
    // Steps past the value, so the loop's own increment lands on the next name. The value is taken
    // as it stands, even when it looks like an option; a repeated option keeps its last value.
    const std::string value = argv[++i];
    uint64_t number = 0;
    if (name == "--out") {
      options.out = value;
    } else if (name == "--input") {
      options.input = value;
    } else if ((name == "--seed" || name == "--trials") && ParseNumber(value, number)) {
      if (name == "--seed") options.seed = number;
      else options.trials = static_cast<long>(number);
    } else if (name == "--seed" || name == "--trials") {
      // Only a value that ParseNumber refused gets this far, since the branch above takes the good
      // ones.
      std::cerr << "aqueduct-levels: " << name << " takes a whole number, not \"" << value << "\"\n";
      return false;
    } else {
      std::cerr << "aqueduct-levels: unknown option " << name << "\n" << kUsage;
      return false;
    }
  }
  return true;
}

int Export() {
  char line[1024];  // 48 codes of up to 11 characters and the rest
  for (const CatalogueCheck::Table& table : CatalogueCheck::Compiled()) {
    for (size_t i = 0; i < table.entries.size(); ++i) {
      const CatalogueEntry& e = table.entries[i];
      // Ids count from 1 within each pack, while the index counts from 0. n carries the write
      // position from one snprintf to the next.
      int n = std::snprintf(line, sizeof line, "{\"pack\":\"%s\",\"id\":%zu,\"start\":%d,\"end\":%d,\"grid\":[",
                            table.targets->key, i + 1, e.start, e.end);
      for (int c = 0; c < 48; ++c) n += std::snprintf(line + n, sizeof line - n, c ? ",%d" : "%d", e.codes[c]);
      std::snprintf(line + n, sizeof line - n, "]}\n");
      std::fputs(line, stdout);
    }
  }
  // Output may still sit in the stdio buffer, so the flush is where a failed last write shows and
  // becomes exit code 1.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

// The compiled-in tables, or those of --input (kept in `storage`); false after printing why not.
bool LoadTables(const Options& options, CatalogueFile::Tables& storage, std::vector<CatalogueCheck::Table>& tables) {
  // The compiled tables are loaded even with --input, because they supply the targets; the file
  // replaces only the entries.
  tables = CatalogueCheck::Compiled();
  if (options.input.empty()) return true;
  std::string error;
  if (!CatalogueFile::Read(options.input, storage, error)) {
    std::cerr << "aqueduct-levels: " << error << "\n";
    return false;
  }
  // Packs are matched by position, not by key, so storage has to hold them in the order of the
  // compiled tables.
  for (size_t p = 0; p < tables.size(); ++p) tables[p].entries = storage[p];
  return true;
}

// Rows off target are only marked in the printout. The exit code stays 0 for them, and is 2 when
// the input cannot be loaded; Verify is the command that fails on faults.
int Stats(const Options& options) {
  CatalogueFile::Tables storage;
  std::vector<CatalogueCheck::Table> tables;
  if (!LoadTables(options, storage, tables)) return 2;
  for (const CatalogueCheck::Table& table : tables) {
    std::printf("%s\n", table.targets->key);
    std::printf("  %-40s %-12s %-30s\n", "figure", "actual", "target");
    for (const FigureRow& row : PackReport::Compare(PackFigures::Of(table.entries), *table.targets))
      std::printf("  %-40s %-12s %-30s%s\n", row.figure.c_str(), row.actual.c_str(), row.target.c_str(),
                  row.ok ? "" : "  << off target");
    std::printf("\n");
  }
  return 0;
}

// Exit codes keep two cases apart: 2 when the tables could not be loaded, 1 when they were loaded
// and have faults. Every fault is printed before the count.
int Verify(const Options& options) {
  CatalogueFile::Tables storage;
  std::vector<CatalogueCheck::Table> tables;
  if (!LoadTables(options, storage, tables)) return 2;
  const std::vector<std::string> faults = CatalogueCheck::Run(tables);
  for (const std::string& fault : faults) std::printf("FAIL %s\n", fault.c_str());
  size_t levels = 0;
  for (const CatalogueCheck::Table& table : tables) levels += table.entries.size();
  if (!faults.empty()) {
    std::printf("catalogue check failed: %zu faults\n", faults.size());
    return 1;
  }
  std::printf("catalogue ok: %zu levels in %zu packs\n", levels, tables.size());
  return 0;
}

int Generate(const Options& options) {
  if (!options.seed || options.out.empty()) {
    std::cerr << "aqueduct-levels: generate needs --seed N and --out DIR\n" << kUsage;
    return 2;
  }
  std::error_code ec;
  // With the error_code form a directory that already exists is no error, and a real failure is
  // reported below instead of thrown.
  std::filesystem::create_directories(options.out, ec);
  if (ec) {
    std::cerr << "aqueduct-levels: cannot make " << options.out << ": " << ec.message() << "\n";
    return 1;
  }
  std::vector<std::vector<CatalogueEntry>> tables;
  try {
    // All packs are generated in memory before the first file is opened, so an exception here
    // leaves existing tables in the directory untouched.
    tables = CatalogueGenerator(*options.seed).Generate();
  } catch (const std::exception& error) {
    std::cerr << "aqueduct-levels: generate failed: " << error.what() << "\n";
    return 1;
  }
  std::vector<CatalogueCheck::Table> check;
  const auto packs = PackInfo::All();
  // tables[p] is paired with packs[p] by index, so the generator's result must follow the order of
  // PackInfo::All().
  for (size_t p = 0; p < packs.size(); ++p) {
    const PackTargets& targets = PackTargets::Of(packs[p].key);
    const std::string path = (std::filesystem::path(options.out) / CatalogueGenerator::TableFileName(targets)).string();
    const std::string text = CatalogueGenerator::TableSource(targets, tables[p], *options.seed);
    // Binary mode keeps line ends as they are in the text, so a seed writes the same bytes on each
    // platform; trunc drops the longer remains of an older file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing comes before the test because it flushes the buffer: a write that fails only then
    // still sets the stream's fail state.
    file.close();
    if (!file) {
      std::cerr << "aqueduct-levels: cannot write " << path << ": " << std::strerror(errno) << "\n";
      return 1;
    }
    // targets is a reference, so this stores the address of the object that PackTargets::Of
    // returned, not of something local to the loop.
    check.push_back({&targets, tables[p]});
  }
  // The version stamp: the built-in one when these are its tables, else the
  // next number (another catalogue, whose ids hold other levels).
  std::vector<std::span<const CatalogueEntry>> spans(tables.begin(), tables.end());
  const uint64_t fingerprint = CatalogueFingerprint(spans);
  // With a built-in version of 3, unchanged tables are stamped 3 and any others 4. Two different
  // new catalogues would both get 4, and the fingerprint is what tells them apart.
  const int version =
      fingerprint == kCatalogueStamp.fingerprint ? kCatalogueStamp.version : kCatalogueStamp.version + 1;
  const std::string stampPath = (std::filesystem::path(options.out) / "version.inc").string();
  std::ofstream stamp(stampPath, std::ios::binary | std::ios::trunc);
  stamp << CatalogueGenerator::VersionSource(version, fingerprint, *options.seed);
  stamp.close();
  if (!stamp) {
    std::cerr << "aqueduct-levels: cannot write " << stampPath << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  // The tables are written either way, so a miss can be looked at.
  const std::vector<std::string> faults = CatalogueCheck::Run(check);
  for (const std::string& fault : faults) std::cerr << "FAIL " << fault << "\n";
  // Exit code 1 here can go with a complete set of files: it then means that the check found
  // faults, not that writing failed.
  return faults.empty() ? 0 : 1;
}

// The summary and timings go to stdout in any case; --out only adds the files, so its absence ends
// the command early with success.
int Report(const Options& options) {
  CatalogueFile::Tables storage;
  std::vector<CatalogueCheck::Table> tables;
  if (!LoadTables(options, storage, tables)) return 2;
  const DifficultyReport report = DifficultyReport::Of(tables);
  std::fputs(report.Summary().c_str(), stdout);
  size_t levels = 0;
  for (const CatalogueCheck::Table& table : tables) levels += table.entries.size();
  std::printf("analysis of %zu levels: %.3f s; near-repeat search: %.3f s\n", levels, report.analysisSeconds,
              report.pairSeconds);
  if (options.out.empty()) return 0;
  std::string error;
  if (!report.Write(options.out, error)) {
    std::cerr << "aqueduct-levels: " << error << "\n";
    return 1;
  }
  std::printf("wrote the charts and tables into %s\n", options.out.c_str());
  return 0;
}

int Joined(const Options& options) {
  // Trials are per level, not per pack or run. The fixed default seed makes a run without options
  // start from the same generator state each time.
  const long trials = options.trials.value_or(20000);
  Rng rng(options.seed.value_or(1));
  std::printf("%-9s %7s %8s %12s %13s %13s   %s\n", "pack", "levels", "joined", "trials", "simulated", "exact",
              "likeliest level");
  long allJoined = 0, allTrials = 0;
  double allExact = 0, leftOut = 0;
  size_t allLevels = 0;
  // Works on the compiled tables only; an --input option is parsed but not used by this command.
  for (const CatalogueCheck::Table& table : CatalogueCheck::Compiled()) {
    long joined = 0;
    double exact = 0, likeliest = 0;
    size_t likeliestId = 0;
    for (size_t i = 0; i < table.entries.size(); ++i) {
      joined += JoinedAtStart::Simulate(table.entries[i], rng, trials);
      // leftOut is one variable handed to every call across all packs, and is printed once at the
      // end as the bound for the whole run.
      const double p = JoinedAtStart::Exact(table.entries[i], 1e-18, &leftOut);
      exact += p;
      // The strict comparison keeps the earliest level on a tie. If no level has a probability
      // above 0, the printed id stays 0.
      if (p > likeliest) {
        likeliest = p;
        likeliestId = i + 1;
      }
    }
    // Each level gets the same number of trials, so joined / packTrials estimates the mean of the
    // levels' exact probabilities, and the two columns can be compared. The divisions below are
    // guarded for --trials 0 and for an empty pack.
    const long packTrials = trials * static_cast<long>(table.entries.size());
    std::printf("%-9s %7zu %8ld %12ld %13.3e %13.3e   %zu (%.2e)\n", table.targets->key, table.entries.size(), joined,
                packTrials, packTrials ? static_cast<double>(joined) / static_cast<double>(packTrials) : 0.0,
                table.entries.empty() ? 0.0 : exact / static_cast<double>(table.entries.size()), likeliestId,
                likeliest);
    allJoined += joined;
    allTrials += packTrials;
    // Sums are carried over, not pack means, so each level weighs the same. Packs of 100 and 300
    // levels with means 0.01 and 0.03 add 1 and 9, giving 10 / 400 = 0.025 rather than 0.02.
    allExact += exact;
    allLevels += table.entries.size();
  }
  std::printf("%-9s %7zu %8ld %12ld %13.3e %13.3e\n", "all", allLevels, allJoined, allTrials,
              allTrials ? static_cast<double>(allJoined) / static_cast<double>(allTrials) : 0.0,
              allLevels ? allExact / static_cast<double>(allLevels) : 0.0);
  std::printf("simulated: share of random starts already joined; exact: the same summed over every walk\n"
              "(walks below 1e-18 left out, together at most %.1e)\n",
              leftOut);
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string command = argv[1];
  Options options;
  // Options are parsed before the command is looked at, so a bad option is reported first even
  // when the command is unknown too.
  if (!ParseOptions(argc, argv, options)) return 2;
  try {
    if (command == "export") return Export();
    if (command == "stats") return Stats(options);
    if (command == "verify") return Verify(options);
    if (command == "generate") return Generate(options);
    if (command == "joined") return Joined(options);
    if (command == "report") return Report(options);
  } catch (const std::exception& error) {  // a pack without figures
    std::cerr << "aqueduct-levels: " << error.what() << "\n";
    return 1;
  }
  // Each known command returns from inside the try block, so only an unmatched name arrives here.
  // It shares exit code 2 with the other usage errors.
  std::cerr << "aqueduct-levels: unknown command \"" << command << "\"\n" << kUsage;
  return 2;
}
