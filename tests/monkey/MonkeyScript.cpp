// Writes a monkey's script (support/Monkey.h) to stdout, for runs outside the
// suite: monkey-script --seed N --events M [--dump FILE ...] [--no-back]
// The dumps (the game's `dump` output) give the controls it aims at;
// --no-back leaves out the back key, so a long run stays on its screen.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/Monkey.h"

int main(int argc, char** argv) {
  uint64_t seed = 1;
  int events = 1000;
  bool back = true;
  std::vector<Monkey::Rect> controls;
  std::vector<nlohmann::json> dumps;
  std::vector<std::string> avoid;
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
      dumps.push_back(dump);
    } else if (a == "--avoid" && i + 1 < argc) {
      avoid.push_back(argv[++i]);
    } else if (a == "--no-back") {
      back = false;
    } else {
      std::cerr << "usage: monkey-script --seed N --events M [--dump FILE ...] [--avoid PATH ...] [--no-back]\n";
      return 2;
    }
  }
  std::vector<Monkey::Rect> avoided;
  for (const nlohmann::json& dump : dumps) {
    for (const std::string& path : avoid) {
      auto more = Monkey::ControlsIn(dump, path);
      avoided.insert(avoided.end(), more.begin(), more.end());
    }
    for (const Monkey::Rect& r : Monkey::ControlsIn(dump)) {
      bool skip = false;
      for (const Monkey::Rect& a : avoided) skip |= a.left == r.left && a.top == r.top;
      if (!skip) controls.push_back(r);
    }
  }
  Monkey::Generator monkey(seed, controls);
  monkey.Avoid(avoided);
  for (int i = 0; i < events; ++i) {
    std::string e = monkey.Event();
    if (!back && e == "key back\n") e = "wait 1\n";
    std::cout << e << "wait 1\n";
  }
  return 0;
}
