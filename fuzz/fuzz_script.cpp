// An input script (--script FILE), parsed as the game parses it before the
// first frame. ScriptError is the parser's one way to refuse a script; any
// other exception is a finding, and so is an accepted command the run could
// not carry out (a point off the canvas, a count out of range).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/Script.h"

namespace {

bool OnCanvas(Vec2 p) { return p.x >= 0 && p.x <= 720 && p.y >= 0 && p.y <= 1280; }

void CheckCommand(const Script::Command& c, int previousLine) {
  using Op = Script::Command::Op;
  FUZZ_CHECK(c.line > previousLine, "commands out of line order");
  FUZZ_CHECK(std::isfinite(c.a.x) && std::isfinite(c.a.y) && std::isfinite(c.b.x) && std::isfinite(c.b.y),
             "a command holds a number that is not finite");
  FUZZ_CHECK(c.frames >= 0 && c.frames <= 100000000, "a frame count out of range");
  const bool byPoint = c.objectPath.empty();
  switch (c.op) {
    case Op::Tap:
    case Op::Press:
    case Op::Release:
      FUZZ_CHECK(!byPoint || OnCanvas(c.a), "a point off the canvas");
      break;
    case Op::Drag:
      FUZZ_CHECK(c.frames >= 1, "a drag of no frames");
      FUZZ_CHECK(!byPoint || (OnCanvas(c.a) && OnCanvas(c.b)), "a drag off the canvas");
      break;
    case Op::Screenshot:
    case Op::Dump:
      FUZZ_CHECK(!c.file.empty(), "a file command without a file");
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    Script script = Script::ParseText(text, "fuzz.script");
    int line = 0;
    for (const Script::Command& c : script.Commands()) {
      CheckCommand(c, line);
      line = c.line;
    }
  } catch (const ScriptError&) {
    // A refused script: the run stops with this message, as it should.
  }
  return 0;
}
