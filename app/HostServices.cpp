#include "app/HostServices.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "game/levels/ProgressFile.h"
#include "game/screens/SettingsPanel.h"
#include "platform/link/DesktopLinkOpener.h"
#include "platform/share/DesktopShareSheet.h"

namespace {
// Today as "2026-12-24", in the player's time zone.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// A path as the player reads it: the home folder as "~".
std::string Shown(const std::string& path) {
  const char* home = std::getenv("HOME");
  if (home && *home && path.rfind(std::string(home) + "/", 0) == 0) return "~" + path.substr(std::strlen(home));
  return path;
}

// The newest backup in the data folder (by the date in its name), or "".
std::string NewestBackup(const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::string newest;
  std::error_code ec;
  for (auto it = fs::directory_iterator(dataDir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("progress-backup-", 0) == 0 && name.ends_with(".json") && it->is_regular_file(ec) &&
        (newest.empty() || name > fs::path(newest).filename().string()))
      newest = it->path().string();
  }
  return newest;
}
}  // namespace

void AddHostServices(PlatformServices& services, Engine& engine, const std::string& dataDir, bool headless) {
  Backend* backend = &engine.GetBackend();
  services.share = std::make_unique<DesktopShareSheet>(
      [backend](const std::string& text) { return backend->SetClipboardText(text); }, PlatformServices::kPackageId);

  // Headless runs never start a browser.
  auto links = headless ? std::make_unique<DesktopLinkOpener>("", "a run without a window opens no browser")
                        : std::make_unique<DesktopLinkOpener>();
  DesktopLinkOpener* opener = links.get();
  engine.AddFrameHook([opener](double) { opener->Tick(); });
  services.links = std::move(links);

  // The settings panel's full-screen switch does what F11 does.
  SettingsPanel::applyFullscreen = [&engine](bool on) { engine.SetFullscreen(on); };
  // Its progress row: a backup of today beside the store, and the newest one
  // there brought in (a file copied over from another machine, say).
  // Each note names the file (or the folder) it speaks of, for a tap to copy.
  using Note = SettingsPanel::Note;
  SettingsPanel::exportProgress = [dataDir]() -> Note {
    std::string why;
    const std::string path = ProgressFile::ExportProgressBackup(Prefs::Current(), dataDir, Today(), why);
    if (path.empty()) return {"Not saved: " + why, ""};
    return {"Saved to " + Shown(path), path};
  };
  SettingsPanel::importProgress = [dataDir]() -> Note {
    const std::string path = NewestBackup(dataDir);
    if (path.empty()) return {"No progress-backup-<date>.json in " + Shown(dataDir), dataDir};
    ProgressFile::Entries entries;
    std::string why;
    if (!ProgressFile::Read(path, entries, why)) return {"Not loaded: " + why, path};
    const int better = ProgressFile::Merge(Prefs::Current(), entries);
    if (better < 0) return {"Not loaded: the progress could not be saved", path};
    return {(better == 0 ? std::string("Nothing better in ")
                         : "Loaded " + std::to_string(better) + " better records from ") +
                Shown(path),
            path};
  };
}
