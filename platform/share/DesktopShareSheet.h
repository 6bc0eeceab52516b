#pragma once
// The desktop share sheet. Text goes to the clipboard through the function
// the engine supplies, and to the log. An image share logs the intent a phone
// would send: the file, its content URI and MIME type, and the message.
// Every share is also kept in Shared() (tests, the debug overlay).
// Main thread only.
#include <functional>
#include <string>
#include <vector>

#include "platform/share/ShareIntent.h"
#include "platform/share/ShareSheet.h"

class DesktopShareSheet final : public ShareSheet {
 public:
  // Puts text on the clipboard; false when it couldn't.
  using ClipboardFunction = std::function<bool(const std::string&)>;

  DesktopShareSheet(ClipboardFunction clipboard, std::string packageId);
  ~DesktopShareSheet() override;

  bool ShareText(const std::string& text) override;
  // Refused, with a warning, when there is no file at `path`.
  bool ShareImage(const std::string& path, const std::string& text) override;
  bool CopiesTextToClipboard() const override { return true; }

  const std::vector<ShareIntent>& Shared() const { return m_shared; }

 private:
  ClipboardFunction m_clipboard;
  std::string m_packageId;
  std::vector<ShareIntent> m_shared;
};
