/*
 * Builds the settings dialog from a table of rows, opens it over the current scene's canvas and
 * carries each switch through to the setting it stands for. Build makes the controls, Start sets
 * the switches to the stored state, and from then on each press reaches a handler that reads its
 * switch back and applies it. Which rows exist depends on the hooks exportProgress, importProgress
 * and applyFullscreen, so these must be set before the panel is built. Saving or loading progress
 * ends in ShowNote, which writes the result under the row and has FitNote stretch the panel around
 * it.
 */
#include "game/screens/SettingsPanel.h"

#include <algorithm>
#include <vector>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Motion.h"
#include "engine/Prefs.h"
#include "engine/Toggle.h"
#include "engine/WrappedText.h"
#include "game/audio/MusicManager.h"
#include "game/board/WaterPattern.h"
#include "game/screens/Dialog.h"
#include "game/screens/HomeScene.h"
#include "game/screens/HowToPlayCard.h"
#include "game/screens/ScreenKit.h"
#include "game/screens/ScreensConfig.h"
#include "game/screens/Toast.h"
#include "game/screens/TweenComer.h"

using namespace ScreenKit;

namespace {
constexpr Vec2 kSize{600, 880};
constexpr Vec2 kTallSize{600, 1040};  // with the progress row
// The frame is this picture stretched to the panel's size, so the three distances below are scaled
// by height / 720 wherever they are used.
constexpr Vec2 kArtSize{600, 720};    // panel.svg as drawn
constexpr float kArtHeaderY = 85;     // its header band's middle, from the top
constexpr float kArtHeaderFoot = 150;  // its header band's brass foot, from the top
constexpr float kArtCardFoot = 30;     // the cream card's foot, from the bottom
constexpr float kTallestPanel = 1240;  // the canvas' height, less a margin
// FitNote starts at the first size and steps down toward the second only when the tallest panel
// still can't hold the text.
constexpr float kNoteSize = 22, kSmallestNoteSize = 10;
constexpr float kNoteMargin = 14;   // between the note's last line and the card's foot
constexpr float kCornerInset = 78;  // the header's round buttons, from the panel's sides
constexpr float kRowPitch = 105;
constexpr float kBadgeX = -212, kCaptionX = -162, kSwitchX = 196;

// One switch of the panel: its object's name, its looks and the handler its change calls. The tint
// is a pointer to a palette field, so the colour is looked up when the row is built and not when
// these constants are initialised.
struct Row {
  const char* name;
  const char* caption;
  const char* icon;
  Color ScreensConfig::*tint;
  void (SettingsPanel::*onClick)();
};

const Row kMusic{"MusicToggle", "Music", "icon_music", &ScreensConfig::toggle, &SettingsPanel::OnClickToggleMusic};
const Row kSounds{"SoundsToggle", "Sounds", "icon_fx", &ScreensConfig::toggle, &SettingsPanel::OnClickToggleSounds};
const Row kReducedMotion{"ReducedMotionToggle", "Reduced motion", "icon_motion", &ScreensConfig::home,
                         &SettingsPanel::OnClickToggleReducedMotion};
const Row kWaterPattern{"WaterPatternToggle", "Patterned water", "icon_pattern", &ScreensConfig::continueTint,
                        &SettingsPanel::OnClickToggleWaterPattern};
const Row kFullscreen{"FullscreenToggle", "Full screen", "icon_fullscreen", &ScreensConfig::play,
                      &SettingsPanel::OnClickToggleFullscreen};

// Adds a row's badge, caption and switch as direct children of the panel, where Switch finds the
// toggle by name and FitNote moves them all together.
void AddRow(GameObject* panel, const Row& row, float y) {
  const ScreensConfig& c = Palette();
  const std::string name = row.name;
  // Row names must end in "Toggle": "MusicToggle" leaves "Music", which gives "MusicBadge" and
  // "MusicCaption".
  const std::string stem = name.substr(0, name.size() - std::string("Toggle").size());
  GameObject* badge = Picture(panel, stem + "Badge", "button_round", {72, 72}, {kBadgeX, y}, c.*row.tint);
  Picture(badge, "Icon", row.icon, {38, 38}, {0, 2});
  Label(panel, stem + "Caption", row.caption, 30, c.panelText, true, {kCaptionX, y + 2}, TextAlign::Left);
  Toggle* toggle = SlideSwitch(panel, name, {kSwitchX, y});
  auto onClick = row.onClick;
  // The behaviour is looked up at the press because Build adds it after the rows. The new value is
  // ignored here, as the handler reads it from the switch.
  toggle->onValueChanged.AddListener([panel, onClick](bool) {
    if (auto* settings = panel->GetBehaviour<SettingsPanel>()) (settings->*onClick)();
  });
}
}  // namespace

GameObject* SettingsPanel::Build(GameObject* parent) {
  const ScreensConfig& c = Palette();
  GameObject* o = Group(parent, "SettingsPanel");
  o->AddBehaviour<TweenDownComer>();
  o->AddBehaviour<Dialog>();
  // The dim takes every press around the panel, so the screen under it rests.
  Group(o, "Backdrop")->AddBehaviour<Image>("", Vec2{Engine::kCanvasWidth, Engine::kCanvasHeight}, c.overlay);
  // Both hooks are needed: with just one of them set, the panel stays short and has no progress
  // row.
  const bool carries = exportProgress && importProgress;
  const Vec2 size = carries ? kTallSize : kSize;
  Picture(o, "Frame", "panel", size, {0, 0});
  // The header's middle in the stretched art: at height 1040 it is 520 - 85 * 1040 / 720, about
  // 397 above the centre.
  const float headerY = size.y / 2 - kArtHeaderY * size.y / kArtSize.y;
  Label(o, "Title", "Settings", 48, c.text, true, {0, headerY});
  Button* close = RoundButton(o, "CloseButton", "icon_close", c.close, {size.x / 2 - kCornerInset, headerY}, 80);
  close->onClick.AddListener([o] {
    if (auto* settings = o->GetBehaviour<SettingsPanel>()) settings->OnClickClose();
  });
  Button* help = RoundButton(o, "HowToPlayButton", "icon_help", c.toggle, {-size.x / 2 + kCornerInset, headerY}, 80);
  help->onClick.AddListener([o] {
    if (auto* settings = o->GetBehaviour<SettingsPanel>()) settings->OnClickHowToPlay();
  });

  std::vector<const Row*> rows = {&kMusic, &kSounds, &kReducedMotion, &kWaterPattern};
  // Without the hook the row is left out, and Start and the handler cope with its missing switch.
  if (applyFullscreen) rows.push_back(&kFullscreen);
  // The rows stand in the card between the header band and the arches at its
  // foot; the progress row and its note take the room of two.
  const float middle = carries ? -40 : -20;
  const float pitch = carries ? kRowPitch * 0.92f : kRowPitch;
  const size_t slots = rows.size() + (carries ? 2 : 0);
  // Centres the slots on `middle`. Four rows with progress make six slots: -40 + 96.6 * 2.5 =
  // 201.5 for the first, and the progress row lands at about -185.
  float y = middle + pitch * static_cast<float>(slots - 1) / 2;
  for (const Row* row : rows) {
    AddRow(o, *row, y);
    y -= pitch;
  }
  if (carries) {
    GameObject* badge = Picture(o, "ProgressBadge", "button_round", {72, 72}, {kBadgeX, y}, c.toggle);
    Picture(badge, "Icon", "icon_progress", {38, 38}, {0, 2});
    Label(o, "ProgressCaption", "Progress", 30, c.panelText, true, {kCaptionX, y + 2}, TextAlign::Left);
    const struct {
      const char* name;
      const char* caption;
      float x;
      void (SettingsPanel::*onClick)();
    } buttons[] = {{"ExportButton", "Save", 60, &SettingsPanel::OnClickExport},
                   {"ImportButton", "Load", 196, &SettingsPanel::OnClickImport}};
    for (const auto& b : buttons) {
      Button* button = PillButton(o, b.name, b.caption, "", c.toggle, {b.x, y}, {124, 64});
      button->onClick.AddListener([o, onClick = b.onClick] {
        if (auto* settings = o->GetBehaviour<SettingsPanel>()) (settings->*onClick)();
      });
    }
    // The note hangs from a fixed top below the row; FitNote makes room for its lines.
    auto* text = Group(o, "ProgressNote", {0, y - pitch * 0.85f + kNoteSize * 1.25f / 2})
                     ->AddBehaviour<WrappedText>("", kNoteSize, c.panelText, kSize.x - 90);
    text->breakAfter = "/";
    text->raycastTarget = true;
    Button* copy = text->gameObject().AddBehaviour<Button>();
    // ShowNote turns it on when there is a path to copy.
    copy->SetInteractable(false);  // until the note names a file
    copy->onClick.AddListener([o] {
      if (auto* settings = o->GetBehaviour<SettingsPanel>()) settings->OnClickNote();
    });
  }
  o->AddBehaviour<SettingsPanel>();
  return o;
}

// Gives back the panel already open instead of stacking a second one; nullptr when the scene has
// no canvas.
GameObject* SettingsPanel::Open() {
  Engine& e = Engine::Current();
  if (auto* open = e.FindObjectOfType<SettingsPanel>()) return &open->gameObject();
  GameObject* canvas = e.Find("Canvas");
  if (!canvas) {
    Log::Error("settings: the scene has no \"Canvas\" to open the panel on");
    return nullptr;
  }
  Log::Info("settings: opened");
  return e.InstantiateUnder(kTemplate, canvas);
}

bool SettingsPanel::FullscreenOn() { return Prefs::Current().GetInt(kFullscreenKey, 0) == 1; }

// Searches under this panel alone, which matters because the home screen has a "MusicToggle" of
// its own. Returns nullptr for a row that wasn't built.
Toggle* SettingsPanel::Switch(const char* name) const {
  GameObject* o = gameObject().FindChild(name);
  return o ? o->GetBehaviour<Toggle>() : nullptr;
}

// Brings the switches in line with the settings without notifying, since a notification would run
// the handlers as if the player had pressed them.
void SettingsPanel::Start() {
  const struct {
    const char* name;
    bool on;
  } shown[] = {{kMusic.name, !MusicManager::IsMusicMuted()},
               {kSounds.name, !MusicManager::IsFXMuted()},
               {kReducedMotion.name, Motion::Reduced()},
               {kWaterPattern.name, WaterPattern::Enabled()},
               {kFullscreen.name, FullscreenOn()}};
  for (auto& s : shown)
    if (Toggle* t = Switch(s.name)) t->SetIsOnWithoutNotify(s.on);
}

namespace {
void Said(const char* setting, bool on) { Log::Info(std::string("settings: ") + setting + (on ? " on" : " off")); }
}  // namespace

void SettingsPanel::OnClickToggleMusic() {
  if (Toggle* t = Switch(kMusic.name)) {
    MusicManager::toggleMusic(t->isOn());
    Said("music", t->isOn());
    // The home screen shows the same setting on its own switch, so that one is refreshed too.
    HomeScene::ShowSwitches();
  }
}

void SettingsPanel::OnClickToggleSounds() {
  if (Toggle* t = Switch(kSounds.name)) {
    MusicManager::toggleFX(t->isOn());
    Said("sounds", t->isOn());
    HomeScene::ShowSwitches();
  }
}

void SettingsPanel::OnClickToggleReducedMotion() {
  if (Toggle* t = Switch(kReducedMotion.name)) {
    Motion::SetReduced(t->isOn());
    Said("reduced motion", t->isOn());
  }
}

void SettingsPanel::OnClickToggleWaterPattern() {
  if (Toggle* t = Switch(kWaterPattern.name)) {
    WaterPattern::SetEnabled(t->isOn());
    Said("patterned water", t->isOn());
  }
}

void SettingsPanel::OnClickToggleFullscreen() {
  Toggle* t = Switch(kFullscreen.name);
  if (!t || !applyFullscreen) return;
  // Stored as 1 or 0, the form FullscreenOn reads back, with 0 for a player who never chose.
  Prefs::Current().SetInt(kFullscreenKey, t->isOn() ? 1 : 0);
  Said("full screen", t->isOn());
  applyFullscreen(t->isOn());
}

// Shows the outcome of a save or load. The path is kept for OnClickNote, and a note without one
// can't be pressed. The text has to be in place before FitNote, which measures its lines.
void SettingsPanel::ShowNote(const Note& note) {
  m_notePath = note.path;
  if (GameObject* o = gameObject().FindChild("ProgressNote")) {
    if (auto* t = o->GetBehaviour<WrappedText>()) t->text = note.text;
    if (auto* b = o->GetBehaviour<Button>()) b->SetInteractable(!note.path.empty());
  }
  FitNote();
  Log::Info("settings: " + note.text);
  Engine::Current().MarkDirty();
}

// Makes room for the note by growing the panel, and shrinks the type only if full growth isn't
// enough. It works from the built layout each time, so a shorter note after a long one brings the
// panel back.
void SettingsPanel::FitNote() {
  GameObject* o = gameObject().FindChild("ProgressNote");
  GameObject* frameObject = gameObject().FindChild("Frame");
  WrappedText* note = o ? o->GetBehaviour<WrappedText>() : nullptr;
  Image* frame = frameObject ? frameObject->GetBehaviour<Image>() : nullptr;
  if (!note || !frame) return;
  Renderer& renderer = Engine::Current().GetRenderer();
  // The panel as built, and what each unit it grows by gives: the body moves
  // down with the header band's foot, the card's foot further still.
  const float built = kTallSize.y;
  // The art stretches about its centre, so each unit of height moves the header's foot up and the
  // card's foot down by these shares: about 0.292 and 0.458. The body follows down by the first,
  // so the note gains 0.75 of a unit in all.
  const float bodyShift = 0.5f - kArtHeaderFoot / kArtSize.y, footShift = 0.5f - kArtCardFoot / kArtSize.y;
  // Read on the first call only, because the end of this method moves the note to the middle of
  // its lines.
  if (!m_noteTopKnown) m_noteTop = o->LocalPosition().y;  // Build puts the note at its top
  m_noteTopKnown = true;
  const float topAsBuilt = m_noteTop;
  const float room = topAsBuilt - (-built / 2 + kArtCardFoot * built / kArtSize.y) - kNoteMargin;
  // The room at the tallest panel: 200 units of growth add 150.
  const float most = room + (kTallestPanel - built) * (bodyShift + footShift);
  // Measured anew at each call, since the number of lines changes with the type size.
  auto height = [&] { return static_cast<float>(note->Lines(renderer).size()) * note->style.size * note->lineSpacing; };
  // Back to full size first, or a note would inherit the shrinking of the one before.
  note->style.size = kNoteSize;
  while (height() > most && note->style.size > kSmallestNoteSize) note->style.size -= 1;
  // A note 30 units too tall grows the panel by 30 / 0.75 = 40. One that fits gives a negative
  // value, clamped to 0, so the panel is never shorter than built.
  const float grow = std::clamp((height() - room) / (bodyShift + footShift), 0.f, kTallestPanel - built);
  const float h = built + grow;
  frame->SetSize({kTallSize.x, h});
  const float shift = grow * bodyShift;
  const float headerY = h / 2 - kArtHeaderY * h / kArtSize.y;
  for (GameObject* child : gameObject().Children()) {
    const std::string& name = child->Name();
    // The note is placed last, the frame has been resized already, and the dim and the how-to-play
    // card keep their places.
    if (child == o || name == "Backdrop" || name == "Frame" || name == HowToPlayCard::kName) continue;
    // The header's controls get an absolute height. The rest move by the change since the last
    // call: after a shift of 10, a shift of 25 moves them by 15, so repeated notes don't add up.
    Vec3 at = child->LocalPosition();
    if (name == "Title" || name == "CloseButton" || name == "HowToPlayButton")
      at.y = headerY;
    else
      at.y += shift - m_bodyShift;
    child->SetLocalPosition(at);
  }
  m_bodyShift = shift;
  // The lines hang from the note's top.
  Vec3 at = o->LocalPosition();
  // The text is centred on its position, so half its height is taken off to keep the first line at
  // the top.
  at.y = topAsBuilt + shift - height() / 2;
  o->SetLocalPosition(at);
}

void SettingsPanel::OnClickExport() {
  if (exportProgress) ShowNote(exportProgress());
}

void SettingsPanel::OnClickNote() {
  if (m_notePath.empty()) return;
  // The player is told either way, as a copy can't be seen on the screen.
  if (Engine::Current().GetBackend().SetClipboardText(m_notePath)) {
    Log::Info("settings: copied " + m_notePath);
    Toast::Show(kCopied);
  } else {
    Log::Warn("settings: no clipboard to copy " + m_notePath + " to");
    Toast::Show("Not copied: there is no clipboard here");
  }
}

// The card opens as a child of this panel, which is why FitNote has to pass over it.
void SettingsPanel::OnClickHowToPlay() { HowToPlayCard::Open(gameObject()); }

void SettingsPanel::OnClickImport() {
  if (importProgress) ShowNote(importProgress());
}

void SettingsPanel::OnClickClose() {
  Log::Info("settings: closed");
  // Nothing is saved here: each switch has applied its setting at the press.
  Engine::Current().Destroy(&gameObject());
}
