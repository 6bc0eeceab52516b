/*
 * Checks in which frame a coroutine started on an engine object resumes, with a test engine that
 * steps 1/60 s per frame. The routines write through pointers into vectors owned by the test, so
 * those have to last as long as frames are run.
 */
#include <gtest/gtest.h>

#include "engine/Routine.h"
#include "support/TestEngine.h"

namespace {

Routine Record(std::vector<int64_t>* frames, float seconds) {
  frames->push_back(Engine::Current().FrameCount());
  co_await WaitForSeconds(seconds);
  frames->push_back(Engine::Current().FrameCount());
  co_await WaitForSeconds(0);
  frames->push_back(Engine::Current().FrameCount());
}

TEST(Routine, RunsAtOnceThenResumesWhenTheClockHasPassedTheWait) {
  TestEngine t;
  t.Frames(1);
  std::vector<int64_t> frames;
  t->StartRoutine(t->CreateObject("o"), Record(&frames, 1.f));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], 1);
  t.Frames(70);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[1], 61);  // 60 frames of 1/60 s after the start
  EXPECT_EQ(frames[2], 62);  // a zero wait is the next frame
}

// Started between frames 1 and 2, this waits for the end of frame 2, the next to run, not of the
// one already over.
Routine EndOfFrame(std::vector<std::string>* log) {
  co_await WaitForEndOfFrame();
  log->push_back("end of frame " + std::to_string(Engine::Current().FrameCount()));
}

struct Logger : Behaviour {
  std::vector<std::string>* log = nullptr;
  void Update() override { log->push_back("update " + std::to_string(Engine::Current().FrameCount())); }
};

TEST(Routine, EndOfFrameResumesAfterThatFramesUpdates) {
  TestEngine t;
  std::vector<std::string> log;
  GameObject* o = t->CreateObject("o");
  o->AddBehaviour<Logger>()->log = &log;
  t.Frames(1);
  t->StartRoutine(o, EndOfFrame(&log));
  t.Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"update 1", "update 2", "end of frame 2"}));
}

// The single entry is the one written at the start, before the first wait. Sixty frames are twice
// the 30 that half a second takes, so a late resume or call would show.
TEST(Routine, EndsWithoutResumingWhenItsOwnerIsDestroyed) {
  TestEngine t;
  std::vector<int64_t> frames;
  GameObject* o = t->CreateObject("o");
  t->StartRoutine(o, Record(&frames, 0.5f));
  int invoked = 0;
  t->Invoke(o, 0.5f, [&] { ++invoked; });
  t->Destroy(o);
  t.Frames(60);
  EXPECT_EQ(frames.size(), 1u);
  EXPECT_EQ(invoked, 0);
}

}  // namespace
