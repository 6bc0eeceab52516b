/*
 * Keeps one audio player alive across scenes and ties its playback to two mute switches in the
 * preferences. Awake settles which object is the player and loads its sounds, then Start applies
 * the stored switches. The toggles both act and save, while Cue reads its switch each time it is
 * called.
 */
#include "game/audio/MusicManager.h"

#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"

MusicManager* MusicManager::instance = nullptr;

// A missing key reads as 0, so sound is on until the player switches it off.
bool MusicManager::IsMusicMuted() { return Prefs::Current().GetInt("mute", 0) == 1; }
bool MusicManager::IsFXMuted() { return Prefs::Current().GetInt("fx_mute", 0) == 1; }

void MusicManager::Awake() {
  Engine& e = Engine::Current();
  if (instance && instance != this) {
    // Remembered so that Start, should it still run on the doomed copy, does not touch the music
    // or the switches.
    m_copy = true;
    e.Destroy(&gameObject());
    return;
  }
  instance = this;
  e.DontDestroyOnLoad(&gameObject());
  if (auto* source = gameObject().GetBehaviour<AudioSource>()) {
    source->clip = music;
    source->volume = 1.f;
    source->loop = true;
    source->streamed = true;  // a long loop: played from its file, never decoded whole
    source->Load();
  }
  for (const std::string* cue : {&coin, &touched, &ouWheep, &psiou}) e.Audio().LoadClip(*cue, false);
}

void MusicManager::Start() {
  if (m_copy) return;
  toggleMusic(!IsMusicMuted());
  toggleFX(!IsFXMuted());
}

void MusicManager::OnDestroy() {
  // A copy being destroyed must not clear the pointer to the live player.
  if (instance == this) instance = nullptr;
}

void MusicManager::toggleMusic(bool on) {
  // The lookup by name matters only while there is no instance. With no source at all the switch
  // is still saved.
  GameObject* o = Engine::Current().Find("MusicManager");
  // A copy about to go shares the name; the live player is the instance.
  AudioSource* source = instance ? instance->gameObject().GetBehaviour<AudioSource>()
                                 : (o ? o->GetBehaviour<AudioSource>() : nullptr);
  if (on) {
    if (source) source->Play();
    Prefs::Current().SetInt("mute", 0);
  } else {
    if (source) source->Stop();
    Prefs::Current().SetInt("mute", 1);
  }
}

void MusicManager::toggleFX(bool on) { Prefs::Current().SetInt("fx_mute", on ? 0 : 1); }

void MusicManager::Cue(const std::string& clip) {
  if (IsFXMuted()) return;
  if (auto* source = gameObject().GetBehaviour<AudioSource>()) source->PlayOneShot(clip, kCueVolumeScale);
}

GameObject* MusicManager::CreatePlayer() {
  GameObject* o = Engine::Current().CreateObject("MusicManager");
  // The source is added first because MusicManager::Awake looks for it on the same object.
  o->AddBehaviour<AudioSource>();
  o->AddBehaviour<MusicManager>();
  return o;
}
