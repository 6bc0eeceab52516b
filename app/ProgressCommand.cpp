/*
 * Moves progress between the store and a file the player names, in one direction per run. Both
 * directions pass the entries through ProgressFile and stop at the first step that fails, with the
 * reason on stderr and the exit code telling a store failure from a file failure. Success prints a
 * count on stdout.
 */
#include "app/ProgressCommand.h"

#include <iostream>

#include "app/OutputTarget.h"
#include "engine/Prefs.h"
#include "game/levels/CatalogueVersion.h"
#include "game/levels/ProgressFile.h"

namespace {
constexpr int kExitStore = 1;
constexpr int kExitBadFile = 2;

int Fail(int code, const std::string& message) {
  std::cerr << "aqueduct: " << message << "\n";
  return code;
}

int Export(const std::string& dataDir, const std::string& file) {
  // The empty script skips that comparison, and false leaves names in the data folder that the
  // game does not keep open to the export.
  if (std::string clash = OutputTargetClash("--export-progress", file, "", dataDir, false); !clash.empty())
    return Fail(kExitBadFile, "cannot export progress: " + clash);
  ProgressFile::Entries values;
  std::string why;
  if (!ProgressFile::Stored(dataDir, values, why)) return Fail(kExitStore, "cannot export progress: " + why);
  if (!ProgressFile::Write(values, file, why)) return Fail(kExitBadFile, "cannot export progress: " + why);
  std::cout << "aqueduct: " << ProgressFile::Of(values).size() << " progress keys written to " << file << "\n";
  return 0;
}

int Import(const std::string& dataDir, const std::string& file) {
  // The whole file is checked before the store is opened: a bad one changes nothing.
  ProgressFile::Entries incoming;
  std::string why;
  if (!ProgressFile::Read(file, incoming, why)) return Fail(kExitBadFile, "cannot import progress: " + why);
  Prefs prefs;
  prefs.VersionRecords(kCatalogueVersionKey, kCatalogueVersion);
  if (!prefs.Open(dataDir))
    return Fail(kExitStore, "cannot import progress: the store in " + dataDir + " cannot be written");
  const int changed = ProgressFile::Merge(prefs, incoming);
  // Only a negative result is a failure. Zero means that no entry raised the progress, which still
  // prints its line and exits with 0.
  if (changed < 0) return Fail(kExitStore, "cannot import progress: " + prefs.Path() + " cannot be written");
  std::cout << "aqueduct: " << changed << " of " << incoming.size() << " progress keys from " << file
            << " raised the progress in " << prefs.Path() << "\n";
  return 0;
}
}  // namespace

int RunProgressCommand(const CommandLine& options, const std::string& dataDir) {
  // Export wins when both options are set; the import path is not looked at then.
  return options.exportProgress.empty() ? Import(dataDir, options.importProgress)
                                        : Export(dataDir, options.exportProgress);
}
