/*
 * Turns the argument vector into a CommandLine value and supplies the help text. Parse walks the
 * arguments once from left to right, and flags that take a value consume the argument after them,
 * with whole numbers going through one range-checked helper. The first problem met stops the walk
 * and comes back in `error`, beside whatever fields were already filled, so a caller has to look
 * at `error` before using the rest. Whether a pack, scene or level exists is not checked here, as
 * that needs the game's data.
 */
#include "app/CommandLine.h"

#include <cstdlib>
#include <string_view>

#include "game/levels/PackInfo.h"

namespace {
// Accepts `s` only if the whole text is a decimal number within lo..hi, both ends included. `out`
// is written on success alone, so a caller's value survives a failure.
bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
  // strtoll reads empty text as 0 and leaves `end` on the terminator, which would pass the check
  // below.
  if (s.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an older error would
  // otherwise reject a good number.
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}
}  // namespace

std::string CommandLine::Usage() {
  return std::string("usage: aqueduct [options]\n"
         "  --headless               no window: fixed 1/60 s frames, input from --script\n"
         "  --frames N               stop after N frames\n"
         "  --script FILE            scripted input (wait, tap, click, press, release, drag, right-click,\n"
         "                           key back, key NAME, pause, resume, screenshot FILE, dump FILE, quit)\n"
         "  --screenshot FILE        save the last frame as PNG\n"
         "  --data-dir DIR           where progress is kept (default: the XDG data home)\n"
         "  --cache-dir DIR          where rasterised pictures are kept (default: the XDG cache home)\n"
         "  --log FILE               also write the debug log to FILE\n"
         "  --seed N                 seed of the game's random draws\n"
         "  --scene NAME             start in a scene (e.g. Game)\n"
         "  --pack KEY --level N     the level to play: ") +
         PackInfo::KeyList() +
         "\n"
         "  --window WxH             window size in pixels (default: fit the display)\n"
         "  --software, --gpu        software or accelerated renderer in the window\n"
         "                           (default: software up to about 720 x 1280 pixels)\n"
         "  --scale S                headless frame scale (2 draws 1440 x 2560)\n"
         "  --assets DIR             the assets folder\n"
         "  --ads key=value,...      simulated ad network (fill, latency, seed, ...)\n"
         "  --export-progress FILE   write the progress (levels passed) to FILE as JSON, then exit\n"
         "  --import-progress FILE   bring progress in from such a FILE, then exit; nothing is\n"
         "                           lowered: each pack keeps the better of the two records\n"
         "  --version                the game's version\n"
         "  --help                   this text\n";
}

CommandLine CommandLine::Parse(int argc, char** argv) {
  CommandLine c;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    // Moves the loop's own index onto the value, so the loop's ++i then steps past it. The next
    // argument is taken whatever it looks like: in "--script --headless" the second word becomes
    // the script's name.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        c.error = flag + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (flag == "--help" || flag == "-h") {
      c.help = true;
    } else if (flag == "--version") {
      c.version = true;
    } else if (flag == "--headless") {
      c.headless = true;
    } else if (flag == "--software") {
      c.software = true;
    } else if (flag == "--gpu") {
      c.gpu = true;
    } else if (flag == "--frames") {
      if (!value(v)) return c;
      // The comma operator sets the error and then returns `c`. Zero is a valid count, distinct
      // from the default -1 for no limit.
      if (!ToInt(v, 0, 100000000, n)) return c.error = "--frames: \"" + v + "\" is not a frame count", c;
      c.frames = static_cast<int>(n);
    } else if (flag == "--seed") {
      if (!value(v)) return c;
      // ToInt works in signed 64 bits, so the largest seed is INT64_MAX although the field is
      // unsigned.
      if (!ToInt(v, 0, INT64_MAX, n)) return c.error = "--seed: \"" + v + "\" is not a non-negative integer", c;
      c.seed = static_cast<uint64_t>(n);
    } else if (flag == "--level") {
      if (!value(v)) return c;
      // The range lets zero and negatives through, so that "0" gets the message about numbering
      // below and "abc" the one about not being a number.
      if (!ToInt(v, INT32_MIN, INT32_MAX, n)) return c.error = "--level: \"" + v + "\" is not a number", c;
      if (n < 1) return c.error = "--level: levels are numbered from 1, not " + v, c;
      c.level = static_cast<int>(n);
    } else if (flag == "--scale") {
      if (!value(v)) return c;
      char* end = nullptr;
      c.scale = std::strtof(v.c_str(), &end);
      // Written as a negated range so that "nan", which fails every comparison, is refused too. An
      // empty value parses as 0 and falls below 0.25.
      if (*end != '\0' || !(c.scale >= 0.25f && c.scale <= 4.f))
        return c.error = "--scale: \"" + v + "\" is not a scale from 0.25 to 4", c;
    } else if (flag == "--window") {
      if (!value(v)) return c;
      auto x = v.find('x');
      long long w = 0, h = 0;
      // For "720x1280" x is 3, giving "720" and "1280". With "720x" the second part is empty and
      // ToInt refuses it.
      if (x == std::string::npos || !ToInt(v.substr(0, x), 90, 10000, w) || !ToInt(v.substr(x + 1), 160, 10000, h))
        return c.error = "--window: \"" + v + "\" is not a size like 720x1280", c;
      c.windowWidth = static_cast<int>(w);
      c.windowHeight = static_cast<int>(h);
    } else if (flag == "--script") {
      if (!value(c.script)) return c;
    } else if (flag == "--screenshot") {
      if (!value(c.screenshot)) return c;
    } else if (flag == "--data-dir") {
      if (!value(c.dataDir)) return c;
    } else if (flag == "--cache-dir") {
      if (!value(c.cacheDir)) return c;
    } else if (flag == "--log") {
      if (!value(c.log)) return c;
    } else if (flag == "--scene") {
      if (!value(c.scene)) return c;
    } else if (flag == "--pack") {
      if (!value(c.pack)) return c;
    } else if (flag == "--assets") {
      if (!value(c.assets)) return c;
    } else if (flag == "--ads") {
      if (!value(c.ads)) return c;
    } else if (flag == "--export-progress") {
      if (!value(c.exportProgress)) return c;
    } else if (flag == "--import-progress") {
      if (!value(c.importProgress)) return c;
    } else {
      c.error = "unknown option \"" + flag + "\" (see --help)";
      return c;
    }
  }
  // Checked after the loop because the two flags may come in either order.
  if (!c.exportProgress.empty() && !c.importProgress.empty())
    c.error = "--export-progress and --import-progress: one at a time";
  return c;
}
