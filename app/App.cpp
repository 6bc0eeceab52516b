#include "app/App.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/AppSession.h"
#include "app/MainLoop.h"
#include "app/OutputTarget.h"
#include "app/PlatformServices.h"
#include "app/ProgressCommand.h"
#include "engine/Assets.h"
#include "engine/CacheHome.h"
#include "engine/Engine.h"
#include "engine/FreedMemory.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Script.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/sdl/SdlWindowBackend.h"
#include "game/levels/CatalogueVersion.h"
#include "game/levels/Intent.h"
#include "game/levels/PackInfo.h"
#include "game/screens/Registration.h"

namespace fs = std::filesystem;

namespace {
constexpr int kExitAsset = 1;
constexpr int kExitWriteFailed = 1;  // a screenshot or dump that could not be written while running
constexpr int kExitBadInput = 2;
// While the renderer warms its cache for other screens, an idle window looks
// again this soon rather than sleeping until the next event or timer.
constexpr double kWarmingPause = 0.02;

std::string FindAssets(const std::string& given) {
  if (!given.empty()) return given;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Beside the binary (a build folder), or where `cmake --install` puts them.
    const fs::path bin = exe.parent_path();
    for (fs::path p : {bin / "assets", bin.parent_path() / "assets", bin.parent_path() / "share" / "aqueduct" / "assets"})
      if (fs::is_directory(p / "svg")) return p.string();
  }
#ifdef AQ_SOURCE_ASSETS
  if (fs::is_directory(AQ_SOURCE_ASSETS)) return AQ_SOURCE_ASSETS;
#endif
  return "assets";
}

// The sounds the build made beside the game (CMakeLists.txt: the music as WAV
// from the synth, into generated-assets/sounds), unless the assets were given:
// then they are the game's whole set. An installed game has its WAV among its
// assets and no such folder.
std::string FindBuiltAssets(const std::string& given) {
  if (!given.empty()) return "";
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
  fs::path built = exe.parent_path() / "generated-assets";
  return fs::is_directory(built / "sounds", ec) ? built.string() : "";
}

int BadInput(const std::string& message) {
  std::cerr << "aqueduct: " << message << "\n";
  return kExitBadInput;
}

// `what`: "PATH: why".
int BrokenAsset(const std::string& what) {
  std::cerr << "aqueduct: missing or broken asset: " << what << "\n";
  return kExitAsset;
}

int WriteFailed(const std::string& message) {
  std::cerr << "aqueduct: " << message << "\n";
  return kExitWriteFailed;
}

// Why the script's screenshots and dumps, or --screenshot, cannot be written
// where they say (OutputTarget.h); "" when they can.
std::string OutputClash(const CommandLine& o, const std::optional<Script>& script, const std::string& dataDir) {
  if (!o.screenshot.empty())
    if (std::string clash = OutputTargetClash("--screenshot", o.screenshot, o.script, dataDir, false); !clash.empty())
      return clash;
  if (!script) return {};
  for (const Script::Command& c : script->Commands()) {
    if (c.op != Script::Command::Op::Screenshot && c.op != Script::Command::Op::Dump) continue;
    const std::string what =
        o.script + ":" + std::to_string(c.line) + (c.op == Script::Command::Op::Dump ? ": dump" : ": screenshot");
    if (std::string clash = OutputTargetClash(what, c.file, o.script, dataDir, false); !clash.empty()) return clash;
  }
  return {};
}

// Applies --scene/--pack/--level; returns the scene to start in, or an error.
std::string ChooseStart(const CommandLine& o, Engine& engine, std::string& error) {
  if (!o.pack.empty()) {
    auto world = MakeWorldByKey(o.pack);
    if (!world) {
      error = "unknown pack \"" + o.pack + "\" (" + PackInfo::KeyList() + ")";
      return {};
    }
    Intent::world = std::move(world);
  }
  if (o.level > 0) {
    if (o.level > Intent::world->Count()) {
      error = "--level " + std::to_string(o.level) + " is past the end of pack \"" + Intent::world->Key() +
              "\" (" + std::to_string(Intent::world->Count()) + " levels)";
      return {};
    }
    Intent::level_id = o.level;
  }
  std::string scene = o.scene;
  if (scene.empty()) scene = engine.HasScene("LoadingScene") ? "LoadingScene" : "Game";
  if (!engine.HasScene(scene)) {
    std::string known;
    for (auto& n : engine.Scenes().Names()) known += (known.empty() ? "" : ", ") + n;
    error = "unknown scene \"" + scene + "\" (" + known + ")";
    return {};
  }
  return scene;
}

// What a run keeps between its frames. On the heap, shared by the frame
// loop's functions: in the browser that loop goes on after RunApp's own
// stack frame is gone.
struct RunState {
  explicit RunState(const CommandLine& options) : o(options) {}

  // One frame; false when the run is over.
  bool Frame() {
    Engine& engine = session->engine;
    try {
      if (engine.QuitRequested()) return false;
      if (o.frames >= 0 && frames >= o.frames) return false;
      // A headless run without --frames ends with its script; the frame after
      // the last command still runs, so a closing screenshot is drawn.
      if (o.headless && !scriptRunning && o.frames < 0 && frames > 0) return false;
      if (scriptRunning) scriptRunning = script->BeforeFrame(engine);
      bool last = o.frames >= 0 ? frames + 1 == o.frames : (o.headless && !scriptRunning && script);
      if (last && !o.screenshot.empty()) engine.RequestScreenshot(o.screenshot);
      engine.RunFrame();
      ++frames;
      if (script) script->AfterFrame(engine);
      if (!engine.FatalError().empty()) {
        failedWith = BrokenAsset(engine.FatalError());
        return false;
      }
      return true;
    } catch (const AssetError& e) {
      failedWith = BrokenAsset(e.what());
    } catch (const ScriptWriteError& e) {
      failedWith = WriteFailed(e.what());
    } catch (const ScriptError& e) {
      failedWith = BadInput(e.what());
    }
    return false;
  }

  // Between two frames of a window, given when the last one started.
  void Pace(double started) {
    Engine& engine = session->engine;
    if (o.headless) return;
    // The frame is shown: what the renderer let go goes back to the system
    // in the time left before the next one.
    FreedMemory::ReturnIfNoted();
    if (engine.Idle() && !scriptRunning) {
      // Nothing moves: a little background work (pictures for other
      // screens), then sleep until an event or the next timer.
      double wait = std::min(engine.NextTimerIn(), 1.0);
      if (engine.GetRenderer().WarmWhileIdle()) wait = std::min(wait, kWarmingPause);
      backend->WaitForEvent(wait);
    } else {
      // At most 60 frames a second, whether or not the renderer waits for
      // vsync; fewer while only calm motion moves, and then an event ends
      // the wait, so a touch is answered at once and at the full rate. A
      // script's waits count frames: it keeps them at 60 a second.
      const float rate = scriptRunning ? Engine::kFullRate : engine.FrameRateWanted();
      const double frame = rate > 0 && rate < Engine::kFullRate ? 1.0 / rate : Engine::kFrameTime;
      const double left = frame - (backend->RealTime() - started);
      if (frame > Engine::kFrameTime)
        backend->WaitForEvent(std::min(left, engine.NextTimerIn()));
      else if (left > 0)
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
  }

  // After the last frame: the exit code.
  int Finish() {
    Engine& engine = session->engine;
    // What waits for the store's lock is saved now, with it or without it.
    Prefs::Current().Flush();
    if (failedWith >= 0) return failedWith;
    try {
      if (!o.screenshot.empty() && o.frames < 0 && !(o.headless && script)) {
        engine.RequestScreenshot(o.screenshot);
        engine.RunFrame();
      }
    } catch (const AssetError& e) {
      return BrokenAsset(e.what());
    } catch (const ScriptError& e) {
      return BadInput(e.what());
    }
    const auto& failed = engine.FailedScreenshots();
    const auto shot = std::find_if(failed.begin(), failed.end(),
                                   [&](const Engine::FailedWrite& f) { return f.path == o.screenshot; });
    if (!o.screenshot.empty() && shot != failed.end())
      return WriteFailed("cannot write screenshot " + o.screenshot + " (" + shot->why + ")");
    Log::Info("quit");
    if (const std::string logFailure = Log::FileFailure(); !logFailure.empty()) return WriteFailed(logFailure);
    return engine.ExitCode();
  }

  const CommandLine o;
  std::optional<Script> script;
  std::unique_ptr<Backend> backend;
  std::unique_ptr<AppSession> session;  // after the backend, so gone before it
  int frames = 0;
  bool scriptRunning = false;
  int failedWith = -1;  // the exit code of a frame that ended the run with an error
};
}  // namespace

int RunApp(const CommandLine& options) {
  auto run = std::make_shared<RunState>(options);
  const CommandLine& o = run->o;
  if (!o.error.empty()) return BadInput(o.error);
  if (o.help) {
    std::cout << CommandLine::Usage();
    return 0;
  }
  if (o.version) {
    std::cout << "aqueduct " << AQ_VERSION << "\n";
    return 0;
  }
  const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
  if (!o.exportProgress.empty() || !o.importProgress.empty()) return RunProgressCommand(o, dataDir);
  Assets::SetRoot(FindAssets(o.assets));
  Assets::SetBuiltRoot(FindBuiltAssets(o.assets));
  if (!fs::is_directory(Assets::Root())) return BrokenAsset(Assets::Root() + ": no such folder");
  if (!o.log.empty()) {
    if (std::string clash = OutputTargetClash("--log", o.log, o.script, dataDir, true); !clash.empty())
      return BadInput(clash);
    std::string why;
    if (!Log::OpenFile(o.log, why)) return BadInput("cannot write the log file " + o.log + " (" + why + ")");
  }
  Log::Info("assets: " + Assets::Root());
  if (!Assets::BuiltRoot().empty()) Log::Info("assets made by the build: " + Assets::BuiltRoot());

  std::optional<Script>& script = run->script;
  if (!o.script.empty()) {
    try {
      script = Script::Parse(o.script);
    } catch (const ScriptError& e) {
      return BadInput(e.what());
    }
  }
  if (std::string clash = OutputClash(o, script, dataDir); !clash.empty()) return BadInput(clash);

  const std::optional<std::string> cacheDir = o.cacheDir.empty() ? DefaultCacheDir() : o.cacheDir;
  if (cacheDir && !cacheDir->empty()) Log::Info("raster cache: " + *cacheDir);
  // Before the window: it opens as the player left it, fullscreen or not.
  // The level records in the store are of this catalogue; another's go (Prefs.h).
  Prefs::Current().VersionRecords(kCatalogueVersionKey, kCatalogueVersion);
  Prefs::Current().Open(dataDir);
  const bool fullscreen = Prefs::Current().GetInt(Engine::kFullscreenKey, 0) == 1;
  std::unique_ptr<Backend>& backend = run->backend;
  try {
    if (o.headless) {
      backend = std::make_unique<HeadlessBackend>(o.scale, cacheDir);
    } else {
      WindowOptions w;
      w.cacheDir = cacheDir;
      w.width = o.windowWidth;
      w.height = o.windowHeight;
      if (o.software) w.renderer = WindowOptions::Renderer::Software;
      if (o.gpu) w.renderer = WindowOptions::Renderer::Accelerated;
      w.fullscreen = fullscreen;
      backend = std::make_unique<SdlWindowBackend>(w);
    }
    if (fullscreen) backend->SetFullscreen(true);  // headless: the state scripts see
    // A window wider (or taller) than the 9:16 playfield shows the night sky beside it.
    backend->GetRenderer().SetLetterbox("background");
  } catch (const std::exception& e) {
    std::cerr << "aqueduct: " << e.what() << "\n";
    return kExitAsset;
  }

  run->session = std::make_unique<AppSession>(*backend);
  AppSession& session = *run->session;
  Engine& engine = session.engine;
  RegisterScreens(engine.Scenes());
  RegisterTemplates(engine.Templates());
  // Saves kept back by another process's lock on the store go as it comes
  // free; a frame only ever tries the lock.
  engine.AddFrameHook([](double) { Prefs::Current().Poll(); });

  std::string platformError;
  try {
    session.platform = PlatformServices::Create(engine, dataDir, o.ads, o.headless, platformError);
  } catch (const AssetError& e) {
    return BrokenAsset(e.what());
  }
  if (!session.platform) return BadInput(platformError);
  uint64_t seed = o.seed ? *o.seed
                         : o.headless ? 1
                                      : static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  engine.Rand().Seed(seed);
  Log::Info("seed: " + std::to_string(seed));

  std::string error;
  std::string scene = ChooseStart(o, engine, error);
  if (!error.empty()) return BadInput(error);

  try {
    engine.LoadSceneNow(scene);
  } catch (const AssetError& e) {
    return BrokenAsset(e.what());
  }
  run->scriptRunning = script.has_value();
  return RunMainLoop(
      *backend, [run] { return run->Frame(); }, [run](double started) { run->Pace(started); },
      [run] { return run->Finish(); });
}
