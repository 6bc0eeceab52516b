#pragma once
// Opens a link outside the game: the store page ("market://details?id=...")
// or a web page. Only market://, http:// and https:// links are opened;
// anything else is refused with a log line, so text from elsewhere can't make
// us launch arbitrary handlers.
// Main thread only. The engine registers its opener with SetCurrent() at
// start-up; the game reaches it through Current().
#include <string>

class LinkOpener {
 public:
  static constexpr size_t kMaxUrlLength = 2048;

  virtual ~LinkOpener() = default;

  // True when the link was accepted and handed on.
  virtual bool OpenLink(const std::string& url) = 0;

  // Empty when `url` may be opened, else the reason it may not.
  static std::string ValidateUrl(const std::string& url);

  // The registered opener. Before the engine registers one, a desktop
  // opener that only logs (one warning at first use).
  static LinkOpener& Current();
  static void SetCurrent(LinkOpener* opener);
  static void Unregister(const LinkOpener* opener);
};
