/*
 * Keeps the registered share sheet, not owned, and while there is none falls back on a desktop
 * sheet without a clipboard, built at first need.
 */
#include "platform/share/ShareSheet.h"

#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "platform/share/DesktopShareSheet.h"

namespace {

ShareSheet* g_current = nullptr;

std::string InertPackage() {
  Log::Warn("share: no share sheet registered; shares are only logged");
  return "aqueduct";
}

}  // namespace

ShareSheet& ShareSheet::Current() {
  if (g_current) return *g_current;
  static DesktopShareSheet inert(nullptr, InertPackage());
  return inert;
}

void ShareSheet::SetCurrent(ShareSheet* sheet) { g_current = sheet; }

void ShareSheet::Unregister(const ShareSheet* sheet) {
  // Only the current sheet clears the pointer, not one already replaced.
  if (g_current == sheet) g_current = nullptr;
}

bool ShareSheet::FileToShare(const std::string& path) {
  std::error_code ec;
  // A directory fails too; with ec an error gives false, not an exception.
  if (std::filesystem::is_regular_file(path, ec)) return true;
  Log::Warn("share image: no file at " + path + "; nothing shared");
  return false;
}
