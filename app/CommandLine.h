#pragma once
// The command line of `aqueduct`. Parse() never exits: a bad flag or value
// comes back as `error` (the caller prints it and exits with code 2).
#include <cstdint>
#include <optional>
#include <string>

struct CommandLine {
  bool help = false;
  bool version = false;         // --version
  bool headless = false;
  int frames = -1;              // --frames N: stop after N frames
  std::string script;           // --script FILE
  std::string screenshot;       // --screenshot FILE at the last frame
  std::string dataDir;          // --data-dir DIR
  std::string cacheDir;         // --cache-dir DIR
  std::string log;              // --log FILE
  std::optional<uint64_t> seed; // --seed N
  std::string scene;            // --scene NAME
  std::string pack;             // --pack KEY
  int level = 0;                // --level N (0: not given)
  int windowWidth = 0, windowHeight = 0;  // --window WxH
  bool software = false;        // --software: software renderer in the window
  bool gpu = false;             // --gpu: accelerated renderer in the window
  float scale = 1.f;            // --scale S: headless frame size (2: 1440 x 2560)
  std::string assets;           // --assets DIR
  std::string ads;              // --ads key=value,... (simulated ad network)
  std::string exportProgress;   // --export-progress FILE: write the progress there, then exit
  std::string importProgress;   // --import-progress FILE: merge the progress from there, then exit
  std::string error;

  static CommandLine Parse(int argc, char** argv);
  static std::string Usage();
};
