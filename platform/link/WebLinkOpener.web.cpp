#include "platform/link/WebLinkOpener.h"

#include <emscripten.h>

#include "engine/Log.h"

namespace {
// clang-format off
// 1 when the tab was opened, 0 when the browser blocked it.
EM_JS(int, OpenInNewTab, (const char* url), {
  // window.open answers null for a "noopener" tab, opened or not; so the tab
  // is opened plainly and its handle on the game's page cut at once.
  let tab = null;
  try {
    tab = window.open(UTF8ToString(url), "_blank");
  } catch (e) {
    return 0;
  }
  if (!tab) return 0;
  tab.opener = null;
  return 1;
});
// clang-format on
}  // namespace

WebLinkOpener::~WebLinkOpener() { Unregister(this); }

LinkOpener::Result WebLinkOpener::Open(const std::string& url) {
  const std::string reason = ValidateUrl(url);
  if (!reason.empty()) {
    Log::Warn("open link refused (" + reason + "): " + ForLog(url));
    return NotOpened(reason);
  }
  const std::string page = WebPageFor(url);
  Log::Info("open link: " + page);
  if (!OpenInNewTab(page.c_str())) {
    Log::Warn("open link: the browser blocked the new tab");
    return NotOpened("the browser blocked the new tab");
  }
  return Opened();
}
