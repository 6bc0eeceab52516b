#pragma once
// The phone's share sheet: text, or an image file with a message. The game
// writes the file itself (the screenshot routine) before sharing it.
// Each returns true when the share was handed on; failures only go to the log.
// Main thread only. The engine registers its share sheet with SetCurrent() at
// start-up; the game reaches it through Current().
#include <string>

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;

  virtual bool ShareText(const std::string& text) = 0;
  virtual bool ShareImage(const std::string& path, const std::string& text) = 0;
  // True where sharing text only copies it (no sheet the player sees), so
  // the game should confirm it with a word of its own.
  virtual bool CopiesTextToClipboard() const { return false; }

  // The registered share sheet. Before the engine registers one, a desktop
  // sheet without a clipboard that only logs (one warning at first use).
  static ShareSheet& Current();
  static void SetCurrent(ShareSheet* sheet);
  static void Unregister(const ShareSheet* sheet);

 protected:
  // True when there is a file at `path`; else a warning that nothing is
  // shared (the receiving app would get nothing: we say so here instead).
  static bool FileToShare(const std::string& path);
};
