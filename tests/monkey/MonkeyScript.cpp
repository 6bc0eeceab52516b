// Writes a monkey's script (support/Monkey.h) to stdout, for runs outside the
// suite: monkey-script --seed N --events M [--dump FILE ...] [--no-back]
// The dumps (the game's `dump` output) give the controls it aims at;
// --no-back leaves out the back key, so a long run stays on its screen.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "support/Monkey.h"

int main(int argc, char** argv) {
  uint64_t seed = 1;
  int events = 1000;
  bool back = true;
  std::vector<Monkey::Rect> controls;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--seed" && i + 1 < argc) {
      seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (a == "--events" && i + 1 < argc) {
      events = std::atoi(argv[++i]);
    } else if (a == "--dump" && i + 1 < argc) {
      std::ifstream in(argv[++i]);
      nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
      if (!dump.is_object()) {
        std::cerr << "monkey-script: " << argv[i] << " is not a dump\n";
        return 2;
      }
      auto more = Monkey::ControlsIn(dump);
      controls.insert(controls.end(), more.begin(), more.end());
    } else if (a == "--no-back") {
      back = false;
    } else {
      std::cerr << "usage: monkey-script --seed N --events M [--dump FILE ...] [--no-back]\n";
      return 2;
    }
  }
  Monkey::Generator monkey(seed, controls);
  for (int i = 0; i < events; ++i) {
    std::string e = monkey.Event();
    if (!back && e == "key back\n") e = "wait 1\n";
    std::cout << e << "wait 1\n";
  }
  return 0;
}
