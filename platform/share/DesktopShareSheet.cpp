/*
 * Turns a share into a ShareIntent, logs it and keeps it; only text goes further, to the clipboard
 * function, while an image's file is checked for existence and no more.
 */
#include "platform/share/DesktopShareSheet.h"

#include "engine/Log.h"

DesktopShareSheet::DesktopShareSheet(ClipboardFunction clipboard, std::string packageId)
    : m_clipboard(std::move(clipboard)), m_packageId(std::move(packageId)) {}

DesktopShareSheet::~DesktopShareSheet() { Unregister(this); }

bool DesktopShareSheet::ShareText(const std::string& text) {
  ShareIntent intent = ShareIntent::ForText(text);
  Log::Info("share text: " + text);
  m_shared.push_back(intent);
  // An empty function counts as no clipboard; the intent stays recorded although false is
  // returned.
  if (m_clipboard && m_clipboard(text)) {
    Log::Info("share text: copied to the clipboard");
    return true;
  }
  Log::Warn("share text: no clipboard; the text is only in the log");
  return false;
}

bool DesktopShareSheet::ShareImage(const std::string& path, const std::string& text) {
  if (!FileToShare(path)) return false;
  ShareIntent intent = ShareIntent::ForImage(path, text, m_packageId);
  Log::Info("share image: " + path + " as " + intent.extraStream + " (" + intent.type + ") with text: " + text);
  // Moved last, since the log line reads it.
  m_shared.push_back(std::move(intent));
  return true;
}
