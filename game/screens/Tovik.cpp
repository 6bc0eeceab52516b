/*
 * Stateless helpers that look up the running engine, share sheet or preferences store on each
 * call. The longest path is the screenshot: a routine waits for the drawn frame, saves it under a
 * temporary name beside the preferences file, renames it and passes the finished path to
 * ShareImage. A step that fails ends the routine before anything is shared.
 */
#include "game/screens/Tovik.h"

#include <filesystem>
#include <system_error>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "platform/share/ShareSheet.h"

namespace fs = std::filesystem;

namespace {
std::string TwoDigits(int64_t value) {
  // The sign is set aside while padding, so -1 becomes "-01" and not "-1".
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return value < 0 ? "-" + digits : digits;
}
}  // namespace

GameObject* Tovik::LoadUI(const std::string& name) {
  Engine& engine = Engine::Current();
  return engine.InstantiateUnder(name, engine.Find("Canvas"));
}

bool Tovik::IsPointerOverUIObject() {
  Engine& engine = Engine::Current();
  return engine.RaycastUI(engine.Pointer().position) != nullptr;
}

std::string Tovik::SecondsToText(int64_t seconds) {
  // C++ division truncates toward zero and the remainder keeps the dividend's sign.
  const auto hours = static_cast<int32_t>(seconds / 3600);
  // For 3725 the remainder after the hour is 125, which gives 2 minutes and 5 seconds: "01:02:05".
  const auto minutes = static_cast<int32_t>((seconds % 3600) / 60);
  const int64_t secs = (seconds % 3600) % 60;
  return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(secs);
}

void Tovik::ShareText(const std::string& _text) { ShareSheet::Current().ShareText(_text); }

void Tovik::ShareImage(const std::string& path, const std::string& text) {
  ShareSheet::Current().ShareImage(path, text);
}

std::string Tovik::ScreenshotFileName(std::time_t localTime) {
  std::tm parts{};
  localtime_r(&localTime, &parts);
  char name[64];
  std::strftime(name, sizeof name, "%Y - %m - %d - %H%M%S", &parts);
  return std::string(name) + ".png";
}

std::string Tovik::DataDirectory() {
  const std::string& prefs = Prefs::Current().Path();
  // A bare file name has no parent and also gives an empty string, which ShareScreenshot takes as
  // nowhere to save.
  return prefs.empty() ? std::string() : fs::path(prefs).parent_path().string();
}

// The text is taken by value because the routine outlives the call that starts it; a reference
// could dangle after the wait.
Routine Tovik::ShareScreenshot(std::string _text) {
  Engine& engine = Engine::Current();
  // An idle window (and a headless run) draws no frame unless asked.
  engine.RequestRender();
  co_await WaitForEndOfFrame();

  const std::string dir = DataDirectory();
  if (dir.empty()) {
    Log::Warn("screenshot not shared: no data directory");
    co_return;
  }
  const fs::path path = fs::path(dir) / ScreenshotFileName(std::time(nullptr));
  // Written beside and renamed, so a half-written file never replaces a good one.
  const fs::path partial = path.string() + ".part";
  std::error_code ec;
  std::string why;
  if (!engine.GetBackend().SaveFrame(partial.string(), why)) {
    // The error_code overload doesn't throw, even when no partial file was made.
    fs::remove(partial, ec);
    Log::Warn("screenshot not shared: cannot write " + partial.string() + " (" + why + ")");
    co_return;
  }
  // Both names are in one directory, so the rename need not cross file systems.
  fs::rename(partial, path, ec);
  if (ec) {
    fs::remove(partial, ec);
    Log::Warn("screenshot not shared: cannot write " + path.string() + ": " + ec.message());
    co_return;
  }
  Log::Info("screenshot saved: " + path.string());
  ShareImage(path.string(), _text);
}
