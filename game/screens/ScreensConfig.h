#pragma once
// What a designer tunes on the screens around the board: the palette and the
// store page of the home screen, as set in assets/config/screens.json.
//
// The file holds {"colors": {NAME: "#RRGGBB" or "#RRGGBBAA", ...},
// "storePage": URL, "invite": the text the invite button shares, with the
// game's store link}, every colour below present and nothing unknown, so a
// misspelt name is an error rather than a silent default.
//
// Lifecycle: Current() reads the file at its first use (the first screen
// built) and keeps it; a bad file or field throws an AssetError naming both,
// which stops the run with the message.
#include <string>
#include <string_view>

#include "engine/Math.h"

struct ScreensConfig {
  static constexpr const char* kFile = "screens.json";

  Color sky;          // camera background beyond the backdrop
  Color text;         // type over the sky
  Color panelText;    // type on cream panels
  Color play, continueTint, toggle, home, close;   // button tints
  Color beginner, medium, hard, extra;             // pack cards
  Color levelPassed, levelOpen, levelLocked;       // level buttons
  Color overlay;      // dimming behind panels
  std::string storePage;
  std::string invite;

  static const ScreensConfig& Current();
  // False with a message naming the file and the field; `config` untouched.
  static bool Parse(std::string_view jsonText, const std::string& fileName, ScreensConfig& config,
                    std::string& error);
  // "#RRGGBB" or "#RRGGBBAA".
  static bool ParseColor(const std::string& text, Color& out);
};
