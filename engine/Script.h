#pragma once
// Scripted input, one command a line ('#' starts a comment):
//   wait FRAMES | tap X Y | click X Y | press X Y | release [X Y]
//   drag X1 Y1 X2 Y2 FRAMES | right-click X Y
//   tap-object PATH [FIELD=VALUE ...] | click-object ... | press-object ...
//   release-object ...
//   right-click-object ... | drag-object PATH [FIELD=VALUE ...] DX DY FRAMES
//   move-object PATH [FIELD=VALUE ...] DX DY FRAMES
//   key back | key [shift+|ctrl+|alt+]NAME (up, down, left, right, space,
//   enter, tab, z, f11) | pause | resume | screenshot FILE | dump FILE | quit
// X, Y are canvas units, origin top-left. Works headless and in a window.
// The -object commands act on the centre of the one active object whose path
// ends with PATH (whole names: "PlayButton", "Switches/InviteButton") and whose
// dumped fields equal every FIELD=VALUE given ("Board/Pipe dx=3 dy=5"); they
// find it when they run, so a layout change cannot send them astray. A
// drag-object drags from that centre by DX, DY canvas units. A move-object
// moves the pointer, held or not, in FRAMES even steps from where it is to
// DX, DY canvas units from that centre, with no press and no release (a
// press held still, then moved: press-object, wait, move-object, release); a
// release without X Y is where the pointer is. None or
// more than one such object stops the run with the file, line and why.
//
// Lifecycle: Parse() reads the whole file first and throws ScriptError naming
// the file, the line and why, so a bad script stops the run before it starts.
// Then BeforeFrame() is called before every frame: it queues that frame's
// input. Each input command takes one frame (a tap: the press, then the
// release in the next frame; a click: both in one frame, as a quick mouse
// click reaches the game between two frames; a drag or a move: FRAMES frames); screenshot and dump take
// none: the screenshot is of the frame about to run, the dump is the state
// after the frame before. Both are written through engine/OutputFile; one
// that fails throws ScriptWriteError naming the file, the line and why (a
// dump at once, a screenshot from AfterFrame, once its frame is drawn).
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/Input.h"
#include "engine/Math.h"

class Engine;

class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A screenshot or dump of the script that could not be written while it ran:
// the run stops there (exit code 1, where a bad script is 2).
class ScriptWriteError : public ScriptError {
 public:
  using ScriptError::ScriptError;
};

class Script {
 public:
  struct Command {
    enum class Op {
      Wait,
      Tap,
      Click,
      Press,
      Release,
      RightClick,
      Drag,
      Move,
      Back,
      Key,
      Pause,
      Resume,
      Screenshot,
      Dump,
      Quit
    } op;
    Vec2 a, b;
    int frames = 0;
    std::string file;
    KeyPress keyPress{};  // Key
    int line = 0;
    bool here = false;  // a release where the pointer is
    // Tap, press and release of an object: found when the command runs.
    std::string objectPath;
    std::vector<std::pair<std::string, std::string>> fields;
  };

  static Script Parse(const std::string& path);
  static Script ParseText(const std::string& text, const std::string& name);

  // Queues this frame's input into the engine; false once the script is done.
  bool BeforeFrame(Engine& engine);
  // After the frame: throws ScriptWriteError when a screenshot the script
  // asked for in it could not be written.
  void AfterFrame(const Engine& engine);
  bool Done() const { return m_next >= m_commands.size() && m_busy == 0; }
  const std::vector<Command>& Commands() const { return m_commands; }

 private:
  // The point of a tap, press or release: given, or the object's centre now.
  Vec2 PointOf(const Command& c, Engine& engine) const;

  std::string m_name;
  std::vector<Command> m_commands;
  Vec2 m_point;       // where the running tap or drag presses
  Vec2 m_dragEnd;     // where the running drag releases
  size_t m_next = 0;
  int m_busy = 0;     // frames left of the running command
  int m_step = 0;     // frame index within it
  const Command* m_running = nullptr;
  // The screenshots asked for before the frame, and how many of the engine's
  // screenshots had failed then.
  std::vector<const Command*> m_shots;
  size_t m_failedBefore = 0;
};
