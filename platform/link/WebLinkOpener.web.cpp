#include "platform/link/WebLinkOpener.h"

#include <emscripten.h>

#include "engine/Log.h"

namespace {
// clang-format off
EM_JS(void, OpenInNewTab, (const char* url), {
  // noopener: the new page gets no handle on the game's page.
  window.open(UTF8ToString(url), "_blank", "noopener");
});
// clang-format on
}  // namespace

WebLinkOpener::~WebLinkOpener() { Unregister(this); }

bool WebLinkOpener::OpenLink(const std::string& url) {
  const std::string reason = ValidateUrl(url);
  if (!reason.empty()) {
    Log::Warn("open link refused (" + reason + "): " + ForLog(url));
    return false;
  }
  const std::string page = WebPageFor(url);
  Log::Info("open link: " + page);
  OpenInNewTab(page.c_str());
  return true;
}
