// A machine without a sound card: the game plays on silently, says so once in
// its log and lets no audio library chatter on stderr.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/sdl/SoundOutputProbe.h"
#include "support/RunGame.h"

namespace {

int LinesWith(const std::string& text, const std::string& what) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.find(what) != std::string::npos;
  return n;
}

TEST(SilentAudio, WithoutASoundCardOneLogLineAndNoAlsaErrors) {
  if (SoundOutputProbe::OfThisMachine().CanPlay()) GTEST_SKIP() << "this machine has a sound card or server";
  GameRun run("silent-audio");
  ASSERT_EQ(run.RunInWindow("--scene Home --frames 10", false), 0) << run.stderrText;
  EXPECT_EQ(LinesWith(run.stderrText, "ALSA"), 0) << run.stderrText;
  EXPECT_EQ(LinesWith(run.log, "playing silently"), 1) << run.log;
  EXPECT_EQ(LinesWith(run.log, "audio:"), 1) << run.log;
  EXPECT_TRUE(run.Logged("scene: Home"));
}

}  // namespace
