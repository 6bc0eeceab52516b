/*
 * Passes text, and an image where the browser takes files, from C++ to JavaScript through one
 * function that tries navigator.share, then the clipboard. That function returns 1 as soon as a
 * request is made, so true means handed on, not shared; a later refusal reaches only the browser's
 * console. ShareText passes null for path and type, which leaves the file step out.
 */
#include "platform/share/WebShareSheet.h"

#include <emscripten.h>

#include "engine/Log.h"
#include "platform/share/ShareIntent.h"

namespace {
// clang-format off
EM_JS(int, HasShareSheet, (), {
  return typeof navigator.share === "function" ? 1 : 0;
});

// Returns at once; the browser's answer is only logged.
EM_JS(int, ShareWithBrowser, (const char* textPtr, const char* pathPtr, const char* typePtr), {
  const text = UTF8ToString(textPtr);
  const path = pathPtr ? UTF8ToString(pathPtr) : "";
  const failed = what => err => console.warn("aqueduct: " + what + " failed (" + err + ")");
  if (typeof navigator.share === "function") {
    const data = { text: text };
    if (path) {
      const file = new File([FS.readFile(path)], path.split("/").pop(), { type: UTF8ToString(typePtr) });
      // Where this file can't be shared, the text goes alone.
      if (navigator.canShare && navigator.canShare({ files: [file] })) data.files = [file];
    }
    navigator.share(data).catch(failed("share"));
    return 1;
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    // An image share lands here too, with its file left out, and still returns 1.
    navigator.clipboard.writeText(text).catch(failed("copy to the clipboard"));
    return 1;
  }
  return 0;
});
// clang-format on
}  // namespace

WebShareSheet::~WebShareSheet() { Unregister(this); }

bool WebShareSheet::CopiesTextToClipboard() const { return HasShareSheet() == 0; }

bool WebShareSheet::ShareText(const std::string& text) {
  Log::Info("share text: " + text);
  if (ShareWithBrowser(text.c_str(), nullptr, nullptr)) return true;
  Log::Warn("share text: the browser has neither a share sheet nor a clipboard; the text is only in the log");
  return false;
}

bool WebShareSheet::ShareImage(const std::string& path, const std::string& text) {
  if (!FileToShare(path)) return false;
  const std::string type = ShareIntent::MimeTypeForPath(path);
  Log::Info("share image: " + path + " (" + type + ") with text: " + text);
  // UTF8ToString copies the strings during the call, so these pointers needn't outlive it.
  if (ShareWithBrowser(text.c_str(), path.c_str(), type.c_str())) return true;
  Log::Warn("share image: the browser has neither a share sheet nor a clipboard; nothing shared");
  return false;
}
