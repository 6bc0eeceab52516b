#pragma once
// The browser's link opener: every accepted link is logged ("open link: URL")
// and opened in a new tab, a store link as the store's web page
// (LinkOpener::WebPageFor). The page's tab stays where it is, with the game
// in it. A browser lets a page open a tab only soon after a touch or a click;
// the game opens links from its buttons' releases, which are. A tab the
// browser blocks all the same is a link not opened.
// Main thread only; built into the web version only (WebLinkOpener.web.cpp).
#include <string>

#include "platform/link/LinkOpener.h"

class WebLinkOpener final : public LinkOpener {
 public:
  WebLinkOpener() = default;
  ~WebLinkOpener() override;
  WebLinkOpener(const WebLinkOpener&) = delete;
  WebLinkOpener& operator=(const WebLinkOpener&) = delete;

  Result Open(const std::string& url) override;
};
