#include "platform/share/ShareSheet.h"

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
  if (g_current == sheet) g_current = nullptr;
}
