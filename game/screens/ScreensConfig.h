#pragma once
// What a designer tunes on the screens around the board: the palette, how
// buttons answer the pointer and the store page of the home screen, as set in
// assets/config/screens.json.
//
// The file holds {"colors": {NAME: "#RRGGBB" or "#RRGGBBAA", ...} (the
// fields below and the card colour each pack's row names),
// "buttons": {NAME: number, ...}, "storePage": URL, "invite": the text the
// invite button shares, with the game's store link}, every field below
// present and nothing unknown, so a misspelt name is an error rather than a
// silent default.
//
// Lifecycle: Current() reads the file at its first use (the first screen
// built) and keeps it; a bad file or field throws an AssetError naming both,
// which stops the run with the message.
#include <map>
#include <string>
#include <string_view>

#include "engine/Math.h"
#include "game/levels/PackInfo.h"

struct ScreensConfig {
  static constexpr const char* kFile = "screens.json";

  Color sky;          // camera background beyond the backdrop
  Color text;         // type over the sky
  Color panelText;    // type on cream panels
  Color play, continueTint, toggle, home, close;   // button tints
  Color levelPassed, levelOpen, levelLocked;       // level buttons
  Color overlay;      // dimming behind panels
  // Every button's hover and press, on top of its own colour: hover lightens
  // it toward white and grows it, press darkens and shrinks it.
  float hoverLighten = 0;  // the share of the way to white, 0..1
  float hoverScale = 1;
  float pressShade = 1;    // what is left of the colour's brightness, 0..1
  float pressScale = 1;
  std::string storePage;
  std::string invite;
  // The pack cards' colours, under the names the packs' rows give (PackInfo::color).
  std::map<std::string, Color> packColors;

  // The colour of `pack`'s card; white for a pack whose colour was never read.
  Color PackColor(const PackInfo& pack) const;

  static const ScreensConfig& Current();
  // False with a message naming the file and the field; `config` untouched.
  static bool Parse(std::string_view jsonText, const std::string& fileName, ScreensConfig& config,
                    std::string& error);
  // "#RRGGBB" or "#RRGGBBAA".
  static bool ParseColor(const std::string& text, Color& out);
};
