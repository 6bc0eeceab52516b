// Bad input on the command line, in a script or in the assets: a clear message
// on stderr and the exit code, never a crash.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "support/RunGame.h"

namespace {

struct BadRun {
  const char* args;
  const char* script;  // nullptr: no script
  int code;
  const char* message;
};

TEST(BadInput, ClearMessagesAndExitCodes) {
  const BadRun cases[] = {
      {"--frobnicate", nullptr, 2, "unknown option \"--frobnicate\""},
      {"--frames", nullptr, 2, "--frames needs a value"},
      {"--scene Game --pack expert --level 1", nullptr, 2, "unknown pack \"expert\""},
      {"--scene Garden", nullptr, 2, "unknown scene \"Garden\""},
      {"--scene Game --pack beginner --level 0", nullptr, 2, "levels are numbered from 1"},
      {"--scene Game --pack hard --level 801", nullptr, 2, "past the end of pack \"hard\" (800 levels)"},
      {"--scene Game --pack beginner --level 1", "wait 5\ntap 10 20 30\n", 2, "script.txt:2: expected \"tap X Y\""},
      {"--scene Game --ads fill=3", nullptr, 2, "\"fill\""},
      {"--export-progress a.json --import-progress b.json", nullptr, 2, "one at a time"},
      // not UTF-8: the message shows it without the JSON writer throwing
      {"--scene Game --ads \"$(printf 'fill=\\377')\"", nullptr, 2, "--ads: key \"fill\" must be a number"},
      {"--scene Game --pack beginner --level 1", "wait 2\ntap-object ContinueButton\n", 2,
       "script.txt:2: no active object \"ContinueButton\" in scene Game"},
      {"--scene Game --pack beginner --level 1", "wait 2\n\ntap-object Board/Pipe dx=3 dy=\n", 2,
       "script.txt:3: \"dy=\" is not FIELD=VALUE"},
  };
  for (const auto& c : cases) {
    GameRun run("bad");
    if (c.script) run.WriteScript(c.script);
    EXPECT_EQ(run.Run("--frames 5 " + std::string(c.args), c.script != nullptr), c.code) << c.args;
    EXPECT_NE(run.stderrText.find(c.message), std::string::npos) << c.args << "\n" << run.stderrText;
  }
}

TEST(BadInput, AMissingPictureNamesItsPathAndExitsWithOne) {
  GameRun run("asset");
  namespace fs = std::filesystem;
  fs::path assets = run.dir / "assets";
  fs::copy(AQ_ASSETS_DIR, assets, fs::copy_options::recursive);
  fs::remove(assets / "svg" / "tile_angle.svg");
  EXPECT_EQ(run.Run("--scene Game --pack beginner --level 1 --frames 5 --assets " + assets.string(), false), 1);
  EXPECT_NE(run.stderrText.find((assets / "svg" / "tile_angle.svg").string()), std::string::npos)
      << run.stderrText;
}

TEST(BadInput, ABrokenPictureNamesItsPathAndExitsWithOne) {
  GameRun run("broken");
  namespace fs = std::filesystem;
  fs::path assets = run.dir / "assets";
  fs::copy(AQ_ASSETS_DIR, assets, fs::copy_options::recursive);
  std::ofstream(assets / "svg" / "board.svg") << "this is not a picture";
  EXPECT_EQ(run.Run("--scene Game --pack beginner --level 1 --frames 5 --screenshot " + run.Path("x.png") +
                        " --assets " + assets.string(),
                    false),
            1);
  EXPECT_NE(run.stderrText.find("board.svg"), std::string::npos) << run.stderrText;
}

// A missing or broken file of the assets folder, whether met at start-up or in
// the frame loop: "missing or broken asset: PATH: why" and exit code 1.
TEST(BadInput, EveryMissingOrBrokenAssetFileExitsWithOneNamingIt) {
  namespace fs = std::filesystem;
  struct Case {
    const char* file;                      // in the assets folder
    std::function<void(const fs::path&)> damage;
    const char* args = "--frames 5";  // the loading scene reads the config files
    bool window = false;              // SDL's dummy video driver instead of headless
    bool sound = false;               // in the window, SDL's dummy audio driver: clips decode after the first frame
  };
  const std::string nulTail("{}\0garbage", 10);
  // RIFF WAVE, fmt: format 0x55 (MPEG layer 3), mono, 44100 Hz; four bytes of data.
  const std::string kMpegInWav("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x55\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0"
                               "data\x04\0\0\0abcd",
                               48);
  const Case cases[] = {
      {"config/adnetwork.json", [](const fs::path& f) { fs::remove(f); }},
      {"config/adnetwork.json", [](const fs::path& f) { std::ofstream(f) << "{\"fill\": "; }},
      {"config/adnetwork.json", [&](const fs::path& f) { std::ofstream(f) << nulTail; }},
      {"config/adnetwork.json", [](const fs::path& f) { std::ofstream(f) << "{\"fill\": 1e999999}"; }},
      {"config/ads.json", [&](const fs::path& f) { std::ofstream(f) << nulTail; }},
      {"config/screens.json", [&](const fs::path& f) { std::ofstream(f) << nulTail; }},
      {"config/screens.json", [](const fs::path& f) {
         fs::remove(f);
         ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0);
       }},
      {"svg/board.svg", [](const fs::path& f) { std::ofstream(f) << "this is not a picture"; },
       "--scene Game --pack beginner --level 1 --frames 5"},
      // an SVG that the rasteriser itself rejects (no size)
      {"svg/board.svg", [](const fs::path& f) { std::ofstream(f) << "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>"; },
       "--scene Game --pack beginner --level 1 --frames 5"},
      {"sounds/coin.wav", [](const fs::path& f) { std::ofstream(f) << "RIFF....WAVEfmt broken"; }, "--frames 5", true},
      {"sounds/coin.wav", [](const fs::path& f) { std::ofstream(f) << "RIFF....WAVEfmt broken"; }, "--frames 5", true,
       true},
      // the shape of a WAV file, but MPEG audio inside, which the decoder refuses
      {"sounds/coin.wav", [&](const fs::path& f) { std::ofstream(f, std::ios::binary) << kMpegInWav; }, "--frames 5",
       true, true},
  };
  for (const auto& c : cases) {
    GameRun run("asset-file");
    fs::path assets = run.dir / "assets";
    fs::copy(AQ_ASSETS_DIR, assets, fs::copy_options::recursive);
    c.damage(assets / c.file);
    const std::string args = std::string(c.args) + " --assets " + assets.string();
    const int code = c.sound    ? run.Launch("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "", args, false)
                     : c.window ? run.RunInWindow(args, false)
                                : run.Run(args, false);
    EXPECT_EQ(code, 1) << c.file;
    EXPECT_NE(run.stderrText.find("aqueduct: missing or broken asset: " + (assets / c.file).string() + ": "),
              std::string::npos)
        << c.file << "\n" << run.stderrText;
  }
  GameRun run("no-assets");
  EXPECT_EQ(run.Run("--frames 5 --assets " + run.Path("nowhere"), false), 1);
  EXPECT_NE(run.stderrText.find("aqueduct: missing or broken asset: " + run.Path("nowhere") + ": "),
            std::string::npos)
      << run.stderrText;
}

// --log empties its file: never the script, nor a file of the data folder
// (by name or by another link to it).
TEST(BadInput, TheLogNeverTakesTheScriptOrAFileOfTheDataFolder) {
  namespace fs = std::filesystem;
  const char* logs[] = {"script.txt", "data/prefs.json", "data/new.log", "data/../data/prefs.json",
                        "prefs-link"};
  for (const char* log : logs) {
    GameRun run("log-clash");
    run.WriteScript("wait 1\n");
    std::ofstream(run.dir / "data" / "prefs.json") << "{\"best_passed_beginner\": 12}";
    fs::create_hard_link(run.dir / "data" / "prefs.json", run.dir / "prefs-link");
    EXPECT_EQ(run.Run("--scene Home --log " + run.Path(log)), 2) << log;
    EXPECT_NE(run.stderrText.find("--log"), std::string::npos) << log << "\n" << run.stderrText;
    EXPECT_EQ(run.Read("script.txt"), "wait 1\n") << log;
    EXPECT_EQ(run.Read("data/prefs.json"), "{\"best_passed_beginner\": 12}") << log;
  }
}

// A screenshot that cannot be written is logged as such, never as written,
// and the run exits with 1. Nothing but a regular file is written to.
TEST(BadInput, AScreenshotThatCannotBeWrittenSaysSo) {
  struct Case {
    const char* target;  // under the run's folder when relative
    bool fromScript;
  };
  const Case cases[] = {{"/dev/full", false}, {"fifo.png", false}, {"/dev/full", true}, {"fifo.png", true}};
  for (const auto& c : cases) {
    GameRun run("shot");
    ASSERT_EQ(::mkfifo(run.Path("fifo.png").c_str(), 0644), 0);
    const std::string target = c.target[0] == '/' ? std::string(c.target) : run.Path(c.target);
    run.WriteScript("wait 1\nscreenshot " + target + "\nwait 1\n");
    const int code = c.fromScript ? run.Run("--scene Home") : run.Run("--scene Home --frames 3 --screenshot " + target, false);
    EXPECT_EQ(code, 1) << target;
    EXPECT_TRUE(run.Logged("cannot write screenshot " + target)) << target << "\n" << run.log;
    EXPECT_FALSE(run.Logged("screenshot: " + target)) << target << "\n" << run.log;
  }
}

// A file the game would write over one it keeps (the store, its lock, its
// temporaries, its corrupt copies, the analytics; by name or through a link),
// or a folder: refused when the command line or the script is read, naming
// the file and why, with 2. A backup of the progress there may be written.
TEST(BadInput, NoWriterTakesAFileTheGameKeepsOrAFolder) {
  namespace fs = std::filesystem;
  enum class Writer { Screenshot, Export, ScriptScreenshot, ScriptDump };
  const struct {
    Writer writer;
    const char* name;
  } writers[] = {{Writer::Screenshot, "--screenshot"},
                 {Writer::Export, "--export-progress"},
                 {Writer::ScriptScreenshot, "script.txt:2: screenshot"},
                 {Writer::ScriptDump, "script.txt:2: dump"}};
  const struct {
    const char* target;
    const char* kept;  // the file of the data folder it is; "" a folder; nullptr: written
  } targets[] = {
      {"data/prefs.json", "data/prefs.json"},
      {"data/../data/prefs.json", "data/prefs.json"},
      {"store-link", "data/prefs.json"},
      {"store-hard-link", "data/prefs.json"},
      {"data/prefs.json.lock", "data/prefs.json.lock"},
      {"data/prefs.json.tmp.99.0", "data/prefs.json.tmp.99.0"},
      {"data/prefs.json.corrupt-1700000000", "data/prefs.json.corrupt-1700000000"},
      {"data/analytics.jsonl", "data/analytics.jsonl"},
      {"folder", ""},
      {"data/progress-backup-2026-12-24.json", nullptr},
  };
  const std::string store = "{\"best_passed_beginner\": 12}";
  for (const auto& w : writers)
    for (const auto& t : targets) {
      SCOPED_TRACE(std::string(w.name) + " " + t.target);
      GameRun run("write-clash");
      std::ofstream(run.dir / "data" / "prefs.json") << store;
      fs::create_symlink(run.dir / "data" / "prefs.json", run.dir / "store-link");
      fs::create_hard_link(run.dir / "data" / "prefs.json", run.dir / "store-hard-link");
      fs::create_directory(run.dir / "folder");
      const std::string target = run.Path(t.target);
      int code = -1;
      switch (w.writer) {
        case Writer::Screenshot: code = run.Run("--scene Home --frames 2 --screenshot " + target, false); break;
        case Writer::Export: code = run.Launch("", "", "--export-progress " + target, false); break;
        case Writer::ScriptScreenshot:
        case Writer::ScriptDump:
          run.WriteScript(std::string("wait 1\n") + (w.writer == Writer::ScriptDump ? "dump " : "screenshot ") +
                          target + "\nwait 1\n");
          code = run.Run("--scene Home");
          break;
      }
      if (t.kept) {
        EXPECT_EQ(code, 2);
        const std::string why = std::string(w.name) + " " + target +
                                (*t.kept ? " is " + run.Path(t.kept) + ", kept by the game" : " is a folder");
        EXPECT_NE(run.stderrText.find(why), std::string::npos) << why << "\n" << run.stderrText;
        EXPECT_EQ(run.Read("data/prefs.json"), store);
      } else {
        EXPECT_EQ(code, 0) << run.stderrText;
        EXPECT_TRUE(fs::is_regular_file(target));
      }
      EXPECT_TRUE(fs::is_symlink(run.dir / "store-link"));
    }
}

// A write that fails while a script runs stops the script at that line with 1,
// naming the line, the file and why; the commands after it never run.
TEST(BadInput, AScriptWriteThatFailsStopsTheScriptThere) {
  const struct {
    const char* command;
    const char* target;  // under the run's folder when relative
    const char* reason;
  } cases[] = {
      {"dump", "/dev/full", "No space left on device"},
      {"screenshot", "/dev/full", "No space left on device"},
      {"dump", "fifo", "a FIFO nobody reads"},
      {"dump", "no-folder/dump.json", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.target);
    GameRun run("script-write");
    ASSERT_EQ(::mkfifo(run.Path("fifo").c_str(), 0644), 0);
    const std::string target = c.target[0] == '/' ? std::string(c.target) : run.Path(c.target);
    run.WriteScript("wait 1\n" + std::string(c.command) + " " + target + "\nwait 1\ndump " + run.Path("after.json") +
                    "\n");
    // A dump that waits for a reader would hang: ended after a minute, failing.
    EXPECT_EQ(run.Launch("SDL_AUDIODRIVER=dummy timeout -s KILL 60", "--headless", "--scene Home", true), 1)
        << run.stderrText;
    const std::string message = run.Path("script.txt") + ":2: cannot write " + c.command + " " + target;
    EXPECT_NE(run.stderrText.find(message), std::string::npos) << message << "\n" << run.stderrText;
    EXPECT_NE(run.stderrText.find(c.reason), std::string::npos) << run.stderrText;
    EXPECT_FALSE(std::filesystem::exists(run.Path("after.json")));
  }
}

}  // namespace
