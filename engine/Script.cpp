/*
 * Turns a text script into a list of checked commands and plays them into the engine as queued
 * input events, frame by frame. Parsing stops at the first bad line by throwing, so a Script that
 * exists holds only well-formed commands. While it plays, each BeforeFrame call runs commands
 * until one takes up the frame, and commands aimed at an object look it up only then. AfterFrame
 * belongs after the same frame, because it reads the screenshot list and the failure count that
 * BeforeFrame left. Running commands are held as pointers into m_commands, so that vector must not
 * change during play.
 */
#include "engine/Script.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Engine.h"
#include "engine/FileRead.h"
#include "engine/Log.h"
#include "engine/OutputFile.h"

namespace {
// The whole word has to be a finite number: "12px" leaves characters unused and "inf" fails the
// isfinite test. stof throws on text that is no number or is out of range, and the catch turns
// that into false. `out` may already have been changed when the result is false.
bool ParseNumber(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}
bool ParseCount(const std::string& s, int& out) {
  try {
    size_t used = 0;
    long v = std::stol(s, &used);
    // "3.5" is refused because stol stops at the dot, having used 1 of 3 characters. The upper
    // limit keeps the value well inside an int, so the frames + 1 of a drag cannot overflow.
    if (used != s.size() || v < 0 || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
  } catch (...) {
    return false;
  }
}
}  // namespace

Script Script::Parse(const std::string& path) {
  std::string text, why;
  switch (FileRead::Regular(path, FileRead::kScriptLimit, text, why)) {
    case FileRead::Result::Ok:
      return ParseText(text, path);
    case FileRead::Result::Missing:
      why = "No such file or directory";
      break;
    case FileRead::Result::Failed:
      break;
  }
  throw ScriptError(path + ": cannot read the script (" + why + ")");
}

Script Script::ParseText(const std::string& text, const std::string& name) {
  Script script;
  script.m_name = name;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // The cut is made at the first '#' wherever it stands, even inside a word, so file names,
    // paths and field values cannot contain one. Blank and comment lines have already been
    // counted, which keeps the numbers in error messages true to the file.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string t; words >> t;) w.push_back(t);
    if (w.empty()) continue;
    auto fail = [&](const std::string& why) {
      // This throws and so never returns; the code after each check relies on that, for example
      // when it indexes w after want() has approved the word count.
      throw ScriptError(name + ":" + std::to_string(number) + ": " + why);
    };
    auto want = [&](size_t n, const char* usage) {
      if (w.size() != n) fail(std::string("expected \"") + usage + "\"");
    };
    auto coord = [&](size_t i, float& v, float max) {
      if (!ParseNumber(w[i], v)) fail("\"" + w[i] + "\" is not a number");
      if (v < 0 || v > max) fail("coordinate " + w[i] + " is outside the 720 x 1280 canvas");
    };
    // Words 2 up to `end` of an object command: FIELD=VALUE each.
    auto objectFields = [&](Command& c, size_t end) {
      for (size_t i = 2; i < end; ++i) {
        // The split is at the first '=', so "a=b=c" gives field "a" with text "b=c". An empty name
        // or an empty value is refused.
        const size_t eq = w[i].find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == w[i].size()) fail("\"" + w[i] + "\" is not FIELD=VALUE");
        c.fields.emplace_back(w[i].substr(0, eq), w[i].substr(eq + 1));
      }
    };
    Command c{};
    c.line = number;
    const std::string& op = w[0];
    if (op == "wait") {
      want(2, "wait FRAMES");
      c.op = Command::Op::Wait;
      if (!ParseCount(w[1], c.frames)) fail("\"" + w[1] + "\" is not a frame count");
    } else if (op == "release" && w.size() == 1) {
      c.op = Command::Op::Release;
      c.here = true;
    } else if (op == "tap" || op == "click" || op == "press" || op == "release" || op == "right-click") {
      want(3, (op + " X Y").c_str());
      c.op = op == "tap"       ? Command::Op::Tap
             : op == "click"   ? Command::Op::Click
             : op == "press"   ? Command::Op::Press
             : op == "release" ? Command::Op::Release
                               : Command::Op::RightClick;
      coord(1, c.a.x, 720);
      coord(2, c.a.y, 1280);
    } else if (op == "tap-object" || op == "click-object" || op == "press-object" || op == "release-object" ||
               op == "right-click-object") {
      if (w.size() < 2) fail("expected \"" + op + " PATH [FIELD=VALUE ...]\"");
      c.op = op == "tap-object"       ? Command::Op::Tap
             : op == "click-object"   ? Command::Op::Click
             : op == "press-object"   ? Command::Op::Press
             : op == "release-object" ? Command::Op::Release
                                      : Command::Op::RightClick;
      c.objectPath = w[1];
      objectFields(c, w.size());
    } else if (op == "drag-object" || op == "move-object") {
      if (w.size() < 5) fail("expected \"" + op + " PATH [FIELD=VALUE ...] DX DY FRAMES\"");
      c.op = op == "drag-object" ? Command::Op::Drag : Command::Op::Move;
      c.objectPath = w[1];
      const size_t n = w.size();
      // The last three words are DX, DY and FRAMES, and whatever lies between the path and them is
      // a field. In "drag-object Pipe dx=3 10 -20 5" n is 6, so only word 2 is read as a field. DX
      // and DY are distances and may be negative, so they skip the canvas range check.
      objectFields(c, n - 3);
      if (!ParseNumber(w[n - 3], c.b.x)) fail("\"" + w[n - 3] + "\" is not a number");
      if (!ParseNumber(w[n - 2], c.b.y)) fail("\"" + w[n - 2] + "\" is not a number");
      // At least one frame is required because BeforeFrame divides by this count.
      if (!ParseCount(w[n - 1], c.frames) || c.frames < 1)
        fail("\"" + w[n - 1] + "\" is not a frame count of 1 or more");
    } else if (op == "drag") {
      want(6, "drag X1 Y1 X2 Y2 FRAMES");
      c.op = Command::Op::Drag;
      coord(1, c.a.x, 720);
      coord(2, c.a.y, 1280);
      coord(3, c.b.x, 720);
      coord(4, c.b.y, 1280);
      if (!ParseCount(w[5], c.frames) || c.frames < 1) fail("\"" + w[5] + "\" is not a frame count of 1 or more");
    } else if (op == "key") {
      want(2, "key NAME");
      if (w[1] == "back") {
        c.op = Command::Op::Back;
      } else if (auto k = ParseKeyPress(w[1])) {
        c.op = Command::Op::Key;
        c.keyPress = *k;
      } else {
        fail("unknown key \"" + w[1] + "\" (back, up, down, left, right, space, enter, tab, z or f11, after shift+, ctrl+ or alt+)");
      }
    } else if (op == "pause" || op == "resume" || op == "quit") {
      want(1, op.c_str());
      c.op = op == "pause" ? Command::Op::Pause : op == "resume" ? Command::Op::Resume : Command::Op::Quit;
    } else if (op == "screenshot" || op == "dump") {
      want(2, (op + " FILE").c_str());
      c.op = op == "screenshot" ? Command::Op::Screenshot : Command::Op::Dump;
      c.file = w[1];
    } else {
      fail("unknown command \"" + op + "\"");
    }
    script.m_commands.push_back(c);
  }
  return script;
}

namespace {
bool EndsWithPath(const std::string& path, const std::string& suffix) {
  if (path.size() < suffix.size() || path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  // The match must begin at a whole name: "Button" is the end of "Menu/PlayButton", but the
  // character before it is 'y' and not '/', so it does not match, while "PlayButton" does.
  return path.size() == suffix.size() || path[path.size() - suffix.size() - 1] == '/';
}

// A dumped field against a script's text: numbers by value, the rest as written.
bool FieldEquals(const nlohmann::json& value, const std::string& text) {
  if (value.is_number()) {
    float wanted = 0;
    // The text is read as a float and then widened, so a field dumped from the float 0.1f equals
    // "0.1", and "3" and "3.0" both match a dumped 3.
    return ParseNumber(text, wanted) && value.get<double>() == static_cast<double>(wanted);
  }
  if (value.is_string()) return value.get<std::string>() == text;
  // Other kinds are compared by their JSON text, so a bool matches "true" or "false".
  return value.dump() == text;
}
}  // namespace

Vec2 Script::PointOf(const Command& c, Engine& engine) const {
  if (c.objectPath.empty()) return c.a;
  std::vector<const GameObject*> found;
  for (auto& o : engine.Objects()) {
    if (o->DestroyPending() || !o->ActiveInHierarchy() || !EndsWithPath(o->Path(), c.objectPath)) continue;
    nlohmann::json fields;
    // The object's behaviours all write into one JSON value, so the wanted fields may come from
    // different behaviours. If none writes anything it stays null, contains() is false, and the
    // object matches only a command without fields.
    for (auto& b : o->Behaviours()) b->DumpFields(fields);
    bool all = true;
    for (auto& [key, text] : c.fields) all = all && fields.contains(key) && FieldEquals(fields[key], text);
    if (all) found.push_back(o.get());
  }
  std::string what = "\"" + c.objectPath + "\"";
  for (auto& [key, text] : c.fields) what += " " + key + "=" + text;
  const std::string where = m_name + ":" + std::to_string(c.line) + ": ";
  if (found.empty()) throw ScriptError(where + "no active object " + what + " in scene " + engine.ActiveSceneName());
  if (found.size() > 1)
    throw ScriptError(where + std::to_string(found.size()) + " active objects match " + what + " (first " +
                      found[0]->Path() + "); name one");
  return engine.ScreenPointOf(*found[0]);
}

void Script::AfterFrame(const Engine& engine) {
  const auto& failed = engine.FailedScreenshots();
  // Only failures added since BeforeFrame took its count are looked at, and only those whose path
  // this frame's commands asked for stop the run.
  for (size_t i = m_failedBefore; i < failed.size(); ++i)
    for (const Command* c : m_shots)
      if (c->file == failed[i].path)
        throw ScriptWriteError(m_name + ":" + std::to_string(c->line) + ": cannot write screenshot " + c->file + " (" +
                               failed[i].why + ")");
  m_shots.clear();
}

bool Script::BeforeFrame(Engine& engine) {
  using T = InputEvent::Type;
  m_shots.clear();
  m_failedBefore = engine.FailedScreenshots().size();
  while (true) {
    // A command that lasts several frames gives one step per call, and no new command is read
    // until its count reaches zero.
    if (m_busy > 0) {
      const Command& c = *m_running;
      int step = m_step++;
      --m_busy;
      if (c.op == Command::Op::Tap) {
        engine.QueueInput({step == 0 ? T::PointerDown : T::PointerUp, m_point});
      } else if (c.op == Command::Op::Drag) {
        // With FRAMES 4 the steps run from 0 to 4: the press at step 0, then moves at 0.25, 0.5,
        // 0.75 and 1 of the way, with the release queued right after the last move. That makes
        // five frames in all.
        float t = static_cast<float>(step) / static_cast<float>(c.frames);
        Vec2 p = m_point + (m_dragEnd - m_point) * t;
        if (step == 0) {
          engine.QueueInput({T::PointerDown, m_point});
        } else {
          engine.QueueInput({T::PointerMove, p});
        }
        if (m_busy == 0) engine.QueueInput({T::PointerUp, m_dragEnd});
      } else if (c.op == Command::Op::Move) {
        // There is no press frame here, so the step is counted from 1: FRAMES 4 gives 0.25, 0.5,
        // 0.75 and 1, and the last step lands on the end point.
        const float t = static_cast<float>(step + 1) / static_cast<float>(c.frames);
        engine.QueueInput({T::PointerMove, m_point + (m_dragEnd - m_point) * t});
      }
      return true;  // Wait frames fall through here with nothing queued
    }
    if (m_next >= m_commands.size()) return false;
    const Command& c = m_commands[m_next++];
    m_running = &c;
    m_step = 0;
    switch (c.op) {
      case Command::Op::Wait:
        m_busy = c.frames;
        // "wait 0" takes no frame and goes straight on to the next command. For the other cases
        // that set m_busy, the break leads back to the top of the loop, where the first step is
        // played in this same call.
        if (m_busy == 0) continue;
        break;
      case Command::Op::Tap:
        m_point = PointOf(c, engine);  // released where it was pressed
        m_busy = 2;
        break;
      case Command::Op::Drag:
        m_point = PointOf(c, engine);
        // With a centre of (100, 200) and b of (0, -50) the drag ends at (100, 150). Both ends are
        // fixed here, so an object that follows the pointer does not shift its own target.
        m_dragEnd = c.objectPath.empty() ? c.b : m_point + c.b;  // an object's drag: b is the way
        m_busy = c.frames + 1;
        break;
      case Command::Op::Move:
        m_point = engine.Pointer().position;
        m_dragEnd = PointOf(c, engine) + c.b;
        m_busy = c.frames;
        break;
      case Command::Op::Click: {
        const Vec2 at = PointOf(c, engine);
        engine.QueueInput({T::PointerDown, at});
        engine.QueueInput({T::PointerUp, at});
        return true;
      }
      case Command::Op::Press:
        engine.QueueInput({T::PointerDown, PointOf(c, engine)});
        return true;
      case Command::Op::Release:
        // `here` is tested first because a bare release has no object path, and PointOf would
        // return c.a, which that form never sets.
        engine.QueueInput({T::PointerUp, c.here ? engine.Pointer().position : PointOf(c, engine)});
        return true;
      case Command::Op::RightClick:
        engine.QueueInput({T::SecondaryClick, PointOf(c, engine)});
        return true;
      case Command::Op::Back:
        engine.QueueInput({T::Back, {}});
        return true;
      case Command::Op::Key: {
        InputEvent e{T::Key, {}};
        e.keyPress = c.keyPress;
        engine.QueueInput(e);
        return true;
      }
      case Command::Op::Pause:
        engine.QueueInput({T::Pause, {}});
        return true;
      case Command::Op::Resume:
        engine.QueueInput({T::Resume, {}});
        return true;
      case Command::Op::Quit:
        engine.Quit(0);
        return true;
      case Command::Op::Screenshot:
        engine.RequestScreenshot(c.file);
        m_shots.push_back(&c);
        // The loop goes on without using up the frame, so the next command's input falls in the
        // frame being captured.
        continue;
      case Command::Op::Dump: {
        // The state is taken at this moment, before the coming frame runs, and a failed write
        // throws at once instead of waiting for AfterFrame.
        const std::string text = engine.Dump().dump(1) + "\n";
        std::string why;
        if (!OutputFile::Write(FileOps::System(), c.file, {text}, false, why)) {
          Log::Error("cannot write dump " + c.file + " (" + why + ")");
          throw ScriptWriteError(m_name + ":" + std::to_string(c.line) + ": cannot write dump " + c.file + " (" + why +
                                 ")");
        }
        Log::Info("dump: " + c.file);
        continue;
      }
    }
  }
}
