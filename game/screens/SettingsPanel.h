#pragma once
// The settings panel, over whatever screen is up: music and sounds (the very
// switches of the home screen, through MusicManager's "mute" and "fx_mute"),
// reduced motion (engine/Motion.h), patterned water (WaterPattern) and, where
// the app can make its window fill the screen, full screen (prefs
// "fullscreen"). Built from the template "SettingsPanel" under the scene's
// "Canvas"; a Dialog, so the back key closes it first.
//
// Each switch is a child of the panel, named for scripts and tests:
// SettingsPanel/MusicToggle, SoundsToggle, ReducedMotionToggle,
// WaterPatternToggle, FullscreenToggle; SettingsPanel/ExportButton and
// ImportButton with the ProgressNote below them, where the app can carry
// progress by file; SettingsPanel/HowToPlayButton, which opens the
// HowToPlayCard over the panel; and SettingsPanel/CloseButton.
//
// The note is shown whole: a path breaks after its slashes (and inside a
// name too long for a line), and the panel grows to hold its lines, down to
// a smaller type where even the tallest panel would not. A tap on a note
// that names a file copies the file's full path and toasts "Copied".
//
// Lifecycle: Open() builds it; Start shows the stored choices on the
// switches without acting on them; each switch then acts and is stored at
// once (music and sounds show on the home screen's switches too, when they
// are there). The close button, the back key or a scene change ends it.
// Main thread only.
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Engine.h"

class GameObject;
class Toggle;

class SettingsPanel : public Behaviour {
 public:
  static constexpr const char* kTemplate = "SettingsPanel";
  static constexpr const char* kFullscreenKey = Engine::kFullscreenKey;

  // Set by the app where its window can fill the screen (the desktop): makes
  // it do so now, or stop. Left empty (the web), the panel has no
  // full-screen switch.
  static inline std::function<void(bool on)> applyFullscreen;
  // What a progress button did, as the panel shows it.
  struct Note {
    std::string text;  // "Saved to ~/…/progress-backup-2027-01-04.json"
    std::string path;  // the file or folder the text names, in full; empty: none
  };
  // Set by the app where progress can be carried by file (the desktop): each
  // writes a backup beside the store, or brings the newest one in, and says
  // what it did in a note the panel shows. Left empty, the panel has no
  // progress row.
  static inline std::function<Note()> exportProgress, importProgress;
  static constexpr const char* kCopied = "Copied";

  // Opens the panel over the current scene, or returns the one already open;
  // nullptr (and a log line) when the scene has no "Canvas".
  static GameObject* Open();
  static bool FullscreenOn();
  // The template's builder.
  static GameObject* Build(GameObject* parent);

  void Start() override;

  void OnClickToggleMusic();
  void OnClickToggleSounds();
  void OnClickToggleReducedMotion();
  void OnClickToggleWaterPattern();
  void OnClickToggleFullscreen();
  void OnClickExport();
  void OnClickImport();
  // Copies the path the note names to the clipboard, and says so in a toast.
  void OnClickNote();
  void OnClickHowToPlay();
  void OnClickClose();

 private:
  Toggle* Switch(const char* name) const;
  void ShowNote(const Note& note);
  // Grows the panel to hold the note's lines (see above).
  void FitNote();

  std::string m_notePath;
  float m_bodyShift = 0;  // how far the rows stand below where Build put them
  float m_noteTop = 0;    // the note's top as Build put it
  bool m_noteTopKnown = false;
};
