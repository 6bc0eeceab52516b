#pragma once
// The browser's share sheet. Where the browser has one (navigator.share, on
// phones) text and images go to it; elsewhere text goes to the clipboard
// (navigator.clipboard) and an image share sends its text only. The browser
// answers later; a refusal (the player closed the sheet, no permission) is
// logged by the page, not returned. Like a tab, a share sheet opens only soon
// after a touch or a click: the game shares from its buttons' releases.
// Main thread only; built into the web version only (WebShareSheet.web.cpp).
#include <string>

#include "platform/share/ShareSheet.h"

class WebShareSheet final : public ShareSheet {
 public:
  WebShareSheet() = default;
  ~WebShareSheet() override;
  WebShareSheet(const WebShareSheet&) = delete;
  WebShareSheet& operator=(const WebShareSheet&) = delete;

  bool ShareText(const std::string& text) override;
  // Refused, with a warning, when there is no file at `path`.
  bool ShareImage(const std::string& path, const std::string& text) override;
  // True in browsers without a share sheet (a desktop's, mostly).
  bool CopiesTextToClipboard() const override;
};
