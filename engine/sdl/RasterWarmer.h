#pragma once
// Rasterises pictures into the raster cache on a thread of its own, one at a
// time, for scenes that are not on the screen. The renderer hands it one
// picture at an idle moment (SdlRenderer::WarmWhileIdle), so the frame loop
// never waits for a rasterisation; the thread holds no texture, only the
// surface under way, and stores it in the cache alone.
//
// Lifecycle: the thread starts with the first picture handed over. Offer()
// takes a picture when none is under way; Wait() returns once the one under
// way is stored; the destructor lets that one finish and stops the thread.
// When SDL_image can't be loaded, the warmer says so once and stops for good
// (Stopped): that is no fault of the pictures. Offer, Busy, Stopped, Wait and
// TakeFailures are for the main thread.
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/RasterCache.h"

class RasterWarmer {
 public:
  struct Job {
    RasterKey key;
    std::string svg;
    std::string scene;  // the scene it is for, for the log
  };

  explicit RasterWarmer(RasterCache& cache) : m_cache(cache) {}
  ~RasterWarmer();
  RasterWarmer(const RasterWarmer&) = delete;
  RasterWarmer& operator=(const RasterWarmer&) = delete;

  // False (and nothing taken) while a picture is under way, or once stopped.
  bool Offer(Job job);
  bool Busy();
  bool Stopped();
  void Wait();
  // The pictures that could not be rasterised (broken) since the last call.
  std::vector<std::string> TakeFailures();

 private:
  void Run();

  RasterCache& m_cache;
  std::mutex m_mutex;  // guards what follows but the thread
  std::condition_variable m_changed;
  std::optional<Job> m_job;
  bool m_busy = false;
  bool m_stop = false;
  bool m_stopped = false;  // SDL_image can't be loaded
  std::vector<std::string> m_failures;
  std::thread m_thread;
};
