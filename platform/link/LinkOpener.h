#pragma once
// Opens a link outside the game: the store page ("market://details?id=...")
// or a web page. Only market://, http:// and https:// links are opened;
// anything else is refused with a log line, so text from elsewhere can't make
// us launch arbitrary handlers.
// Each opening says what came of it in a line the player may be shown
// ("Opened in your browser", or why the link was not opened).
// Main thread only. The engine registers its opener with SetCurrent() at
// start-up; the game reaches it through Current().
#include <string>

class LinkOpener {
 public:
  static constexpr size_t kMaxUrlLength = 2048;

  static constexpr const char* kOpened = "Opened in your browser";

  struct Result {
    bool opened = false;  // accepted and handed to a browser
    std::string message;  // kOpened, or "Not opened: " and the reason
  };

  virtual ~LinkOpener() = default;

  virtual Result Open(const std::string& url) = 0;
  // True when the link was accepted and handed to a browser.
  bool OpenLink(const std::string& url) { return Open(url).opened; }

  static Result Opened() { return {true, kOpened}; }
  static Result NotOpened(const std::string& why) { return {false, "Not opened: " + why}; }

  // Empty when `url` may be opened, else the reason it may not.
  static std::string ValidateUrl(const std::string& url);
  // Where a browser opens a valid link: a store link becomes the store's web
  // page (market://details?id=X -> https://play.google.com/store/apps/details?id=X,
  // market://search?q=Y -> https://play.google.com/store/search?q=Y); web links stay.
  static std::string WebPageFor(const std::string& url);
  // A link from somewhere we don't trust as one short log line: control
  // characters become '?', past 200 bytes it is cut with "...".
  static std::string ForLog(const std::string& url);

  // The registered opener. Before the engine registers one, a desktop
  // opener that only logs (one warning at first use).
  static LinkOpener& Current();
  static void SetCurrent(LinkOpener* opener);
  static void Unregister(const LinkOpener* opener);
};
