/*
 * Passes one job at a time to a worker thread through m_job, under m_mutex. m_busy rises in Offer
 * and falls when the worker has stored the picture, noted its failure or is leaving, so it covers
 * a job still waiting as well as one being rasterised. The one condition variable wakes the worker
 * for a job or a stop, and Wait for the end of a job.
 */
#include "engine/sdl/RasterWarmer.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <utility>

#include "engine/Log.h"
#include "engine/sdl/ImageLibrary.h"
#include "engine/sdl/SvgRaster.h"

RasterWarmer::~RasterWarmer() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_changed.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

bool RasterWarmer::Offer(Job job) {
  {
    std::lock_guard lock(m_mutex);
    if (m_busy || m_stopped) return false;
    m_job = std::move(job);
    m_busy = true;
  }
  // The job is already in place, so a new thread finds it at its first check, even if the notify
  // below comes before it waits.
  if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
  m_changed.notify_all();
  return true;
}

bool RasterWarmer::Busy() {
  std::lock_guard lock(m_mutex);
  return m_busy;
}

bool RasterWarmer::Stopped() {
  std::lock_guard lock(m_mutex);
  return m_stopped;
}

void RasterWarmer::Wait() {
  std::unique_lock lock(m_mutex);
  m_changed.wait(lock, [this] { return !m_busy; });
}

std::vector<std::string> RasterWarmer::TakeFailures() {
  std::lock_guard lock(m_mutex);
  return std::exchange(m_failures, {});
}

void RasterWarmer::Run() {
  // SDL keeps an error text per thread; only its own threads free theirs.
  struct ThreadEnd {
    ~ThreadEnd() { SDL_TLSCleanup(); }
  } end;
  for (;;) {
    Job job;
    {
      std::unique_lock lock(m_mutex);
      m_changed.wait(lock, [this] { return m_stop || m_job; });
      // A stop wins over a job still waiting in m_job, which is dropped; one being rasterised ends
      // first, as m_stop is read only here.
      if (m_stop) {
        m_busy = false;
        return;
      }
      job = std::move(*m_job);
      m_job.reset();
    }
    std::string why;
    if (!ImageLibrary::Get(why)) {
      Log::Warn("raster cache: not warming other scenes' pictures: " + why);
      std::lock_guard lock(m_mutex);
      m_stopped = true;
      m_busy = false;
      m_changed.notify_all();
      return;
    }
    const auto started = std::chrono::steady_clock::now();
    SDL_Surface* s = SvgRaster::Rasterise(job.svg, job.key.width, job.key.height, why);
    const std::string what = job.key.picture + " at " + std::to_string(job.key.width) + "x" +
                             std::to_string(job.key.height) + " for " + job.scene;
    if (s) {
      m_cache.Store(job.key, s->w, s->h, static_cast<const uint8_t*>(s->pixels), static_cast<size_t>(s->pitch));
      SDL_FreeSurface(s);
      char ms[32];
      std::snprintf(ms, sizeof ms, "%.1f ms",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
      Log::Info("raster cache: warmed " + what + " (" + ms + ")");
    } else {
      Log::Warn("raster cache: cannot warm " + what + " (" + why + ")");
    }
    {
      std::lock_guard lock(m_mutex);
      // Noted under the same lock that clears m_busy, so after Wait returns TakeFailures already
      // has it.
      if (!s) m_failures.push_back(job.key.picture);
      m_busy = false;
    }
    m_changed.notify_all();
  }
}
