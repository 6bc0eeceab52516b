#pragma once
// The one-time invitation to rate the game, over the level-complete panel of
// level 5 (of any pack) when the player has never been asked: the
// "YesNoDialog" template under "Canvas". The answer is not waited for: the
// key is stored as the dialog appears, so closing the app then doesn't bring
// it back. "Yes" opens the store page through the link opener; either answer
// closes the dialog and leaves the panel as it was.
#include <string>

class RatePrompt {
 public:
  static constexpr const char* kAskedKey = "HasBeenAskedToRate";
  static constexpr int kLevel = 5;
  static constexpr const char* kTitle = "Hello !";
  static constexpr const char* kMessage = "Can you help us and rate the game with 5 stars ?";

  // The application's identifier in the store; the app sets it at start-up.
  static inline std::string packageId;

  static std::string StoreLink() { return "market://details?id=" + packageId; }
  // Shows the dialog when due, with `rateusSprite` as its header picture;
  // true when it did.
  static bool Show(const std::string& rateusSprite);
};
