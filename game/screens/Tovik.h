#pragma once
// The game's static utility belt: UI pieces made from templates, "is the
// pointer over the UI", clock texts, and sharing of text, an image file or a
// fresh screenshot through the phone's share sheet (ShareSheet::Current()).
// Holds no state. Main thread only.
#include <cstdint>
#include <ctime>
#include <string>

#include "engine/Routine.h"

class GameObject;

class Tovik {
 public:
  Tovik() = delete;

  // Makes the template `name` under the scene object "Canvas" (the UI root),
  // keeping the template's local layout. Throws for an unknown template.
  static GameObject* LoadUI(const std::string& name);
  // True when any UI raycast target lies under the pointer, interactive or not.
  static bool IsPointerOverUIObject();
  // "hh:mm:ss", each part at least two digits; a negative part keeps its sign
  // (-61 gives "00:-01:-01"); hours don't wrap at a day.
  static std::string SecondsToText(int64_t seconds);

  static void ShareText(const std::string& _text);
  // The file travels as a content URI of our file provider, typed by its
  // extension (the share sheet decides both; see ShareIntent).
  static void ShareImage(const std::string& path, const std::string& text);
  // Start as a routine of one of the caller's behaviours: at the end of the
  // frame it saves the drawn frame as a PNG in the data directory and shares
  // it with `_text`. A frame that can't be saved is logged and not shared.
  static Routine ShareScreenshot(std::string _text);

  // "yyyy - MM - dd - HHmmss.png" of a local time: two shares in one second
  // write the same file, the second replacing the first.
  static std::string ScreenshotFileName(std::time_t localTime);
  // Where shared screenshots go: the data directory (the preferences store's).
  static std::string DataDirectory();
};
