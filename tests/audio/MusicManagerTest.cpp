/*
 * Loads scenes that each create a music player, then checks what the audio backend played and
 * which switches were stored. The two senses are opposite: a stored 1 means off, while the toggles
 * take true for on. One player has to serve all scenes, so its music runs on across a load.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/AudioSource.h"
#include "game/audio/MusicManager.h"
#include "support/TestEngine.h"

namespace {

struct MusicTest : ::testing::Test {
  TestEngine t;
  // Every scene carries a music player, as the game's scenes do.
  MusicTest() {
    for (const char* name : {"Game", "Home"}) t->Scenes().Add(name, [] { MusicManager::CreatePlayer(); });
  }
  void Scene() {
    t->LoadScene("Game");
    t.Frames(2);
  }
  // A clip that was never played has no entry, which counts as 0.
  int Plays(const std::string& clip) {
    auto& m = t.backend.Audio().PlayCounts();
    return m.count(clip) ? m.at(clip) : 0;
  }
  int Cues(const std::string& clip) {
    auto& m = t.backend.Audio().OneShotCounts();
    return m.count(clip) ? m.at(clip) : 0;
  }
  // The player as the scene dump shows it.
  nlohmann::json Player() {
    // Held in a local because the loop refers into it; looping over part of a temporary would
    // leave those references dangling. Without a player the result is a null value.
    const nlohmann::json dump = t->Dump();
    for (auto& o : dump["objects"])
      if (o["name"] == "MusicManager") return o;
    return {};
  }
};

TEST_F(MusicTest, AFreshInstallPlaysMusicAndCuesAndWritesBothSwitches) {
  Scene();
  EXPECT_EQ(Plays("music"), 1);
  // The default of -1 tells a stored 0 from a switch that was never written.
  EXPECT_EQ(Prefs::Current().GetInt("mute", -1), 0);
  EXPECT_EQ(Prefs::Current().GetInt("fx_mute", -1), 0);
  MusicManager::Instance()->PlayCoin();
  EXPECT_EQ(Cues("coin"), 1);
}

TEST_F(MusicTest, StoredSwitchesAreReadAsTheTableSays) {
  Prefs::Current().SetInt("mute", 2);  // anything but 1 is "on"
  Prefs::Current().SetInt("fx_mute", 1);
  Scene();
  EXPECT_EQ(Plays("music"), 1);
  // The stored 2 has been read as on and written back as 0.
  EXPECT_EQ(Prefs::Current().GetInt("mute", -1), 0);
  MusicManager::Instance()->PlayOuWheep();
  EXPECT_EQ(Cues("ouwheep"), 0);
  MusicManager::toggleFX(true);
  MusicManager::Instance()->PlayOuWheep();
  EXPECT_EQ(Cues("ouwheep"), 1);
}

TEST_F(MusicTest, ASecondSceneKeepsOnePlayerAndDoesNotRestartTheMusic) {
  Scene();
  MusicManager* first = MusicManager::Instance();
  t->LoadScene("Game");
  t.Frames(3);
  EXPECT_EQ(MusicManager::Instance(), first);
  EXPECT_EQ(t->FindObjectsOfType<MusicManager>().size(), 1u);
  EXPECT_EQ(Plays("music"), 1);
  MusicManager::toggleMusic(false);
  MusicManager::toggleMusic(true);
  EXPECT_EQ(Plays("music"), 2);  // off and on again starts it from the beginning
  EXPECT_EQ(Prefs::Current().GetInt("mute", -1), 0);
}

// What the browser test reads: whether the music plays, and the cues played.
TEST_F(MusicTest, TheDumpShowsTheMusicAndTheCuesAsTheSwitchesLeaveThem) {
  Scene();
  EXPECT_EQ(Player()["playing"], true);
  MusicManager::toggleMusic(false);
  EXPECT_EQ(Player()["playing"], false);
  MusicManager::toggleFX(false);
  MusicManager::Instance()->PlayOuWheep();
  EXPECT_EQ(Player()["oneShots"], 0);
  MusicManager::toggleFX(true);
  MusicManager::Instance()->PlayOuWheep();
  // One, not two: the cue asked for while effects were off was dropped rather than kept for later.
  EXPECT_EQ(Player()["oneShots"], 1);
  MusicManager::toggleMusic(true);
  EXPECT_EQ(Player()["playing"], true);
}

}  // namespace
