#pragma once
// Pictures already rasterised, kept on disk between launches: one file per
// picture, size asked for and version of the picture's SVG, holding the raw
// pixels the renderer uploads. A launch that finds its pictures here skips
// the SVG rasteriser (and never loads its library).
//
// An entry, every number little-endian:
//    0  "AQRASTER"                 magic
//    8  u32 format version          kVersion
//   12  "RGBA"                      the pixel layout: bytes R, G, B, A in memory
//                                   order, alpha not premultiplied (SDL's
//                                   SDL_PIXELFORMAT_RGBA32, ABGR8888 on a
//                                   little-endian machine: the 32-bit surface
//                                   SDL_image's SVG loader returns)
//   16  u32 width, u32 height       of the pixels (they may differ from the
//                                   size asked for: an earlier rasteriser kept
//                                   the picture's own proportions)
//   24  u32 width, u32 height       the key echoed: the size asked for,
//   32  u64 content hash            Hash64 of the SVG file's bytes,
//   40  u64 pixel checksum          Hash64 of the pixels, seeded with their size
//   48  u32 name length             and the picture's name, then zeros up to a
//                                   multiple of 16 bytes
//   then width x height x 4 bytes of pixels, rows top to bottom, no padding.
//
// Lifecycle: the renderer makes one cache for its folder at start-up (a folder
// that can't be made or written, or none: no cache, one log line, every load
// misses and nothing is stored). Load() maps an entry and checks all of it
// (every header field against the key, the file's size, the pixels against
// their checksum) before it is used; anything off is logged once with the
// file and the reason and the entry counts as missing, so the caller
// rasterises again and Store() replaces it. Store() writes a new file beside
// the entry and renames it over (AtomicFile; no fsync: the cache is
// disposable), so a reader sees the old entry or the new one, never half of
// one. Stores count towards the folder's bound; past it the entries with the
// oldest modification time go (a hit refreshes an entry older than an hour)
// until it is three quarters full.
//
// The game never truncates an entry in place (it renames over it or removes
// it, and a mapping keeps either whole), so a mapped entry stays readable.
// Thread-safe: the renderer's warming thread stores while the main thread loads.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

struct RasterKey {
  std::string picture;        // the SVG's name under assets/svg
  int width = 0, height = 0;  // the size asked of the rasteriser, pixels
  uint64_t contentHash = 0;   // Hash64 of the SVG file's bytes
};

// An entry's pixels, mapped from its file until the object goes. The mapping
// is private: writing to the pixels changes nothing on disk.
class RasterPixels {
 public:
  RasterPixels(RasterPixels&& other) noexcept;
  RasterPixels& operator=(RasterPixels&& other) noexcept;
  RasterPixels(const RasterPixels&) = delete;
  RasterPixels& operator=(const RasterPixels&) = delete;
  ~RasterPixels();

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Width() * Height() * 4 bytes, rows of Width() * 4 bytes.
  uint8_t* Data() const { return static_cast<uint8_t*>(m_map) + m_offset; }

 private:
  friend class RasterCache;
  RasterPixels(void* map, size_t mapSize, size_t offset, int width, int height)
      : m_map(map), m_mapSize(mapSize), m_offset(offset), m_width(width), m_height(height) {}
  void* m_map;
  size_t m_mapSize;
  size_t m_offset;
  int m_width, m_height;
};

class RasterCache {
 public:
  static constexpr uint32_t kVersion = 1;
  static constexpr uint64_t kDefaultLimit = uint64_t{64} << 20;
  static constexpr int kMaxSide = 16384;         // pixels, either way
  static constexpr size_t kMaxNameLength = 255;  // bytes of a picture's name

  explicit RasterCache(const std::string& folder, uint64_t limitBytes = kDefaultLimit);

  bool Usable() const { return m_usable; }
  const std::string& Folder() const { return m_folder; }
  // FOLDER/<picture>-<width>x<height>-<content hash>.raster
  std::string EntryPath(const RasterKey& key) const;

  // The entry's pixels when it is there and sound; nothing on a miss.
  std::optional<RasterPixels> Load(const RasterKey& key);
  // Whether a sound-looking entry is there: its header and size are checked,
  // not its pixels (warming uses it to skip pictures already stored). Its
  // pixel size goes to `width` and `height` where given.
  bool Has(const RasterKey& key, int* width = nullptr, int* height = nullptr) const;
  // Writes the entry for `width` x `height` pixels in the RGBA layout, rows
  // `pitch` bytes apart. False (logged once a session) when it can't.
  bool Store(const RasterKey& key, int width, int height, const uint8_t* pixels, size_t pitch);

  // Loads that found a sound entry, and entries refused (tests).
  int Hits() const { return m_hits; }
  int Refused() const { return m_refused; }

  // --- the entry format, for the cache itself and the fuzz target ---
  // The header of an entry (everything before the pixels).
  static std::string EncodeHeader(const RasterKey& key, int width, int height, uint64_t checksum);
  // Checks an entry's bytes against the key. Empty when it is sound, else the
  // reason; `width`, `height` and `pixelOffset` tell where its pixels are.
  static std::string Check(const uint8_t* data, size_t size, const RasterKey& key, int& width, int& height,
                           size_t& pixelOffset);
  static uint64_t PixelChecksum(const uint8_t* pixels, int width, int height);

 private:
  // Checks the first `available` bytes of an entry `size` bytes long: all of
  // it but the pixel checksum.
  static std::string CheckHeader(const uint8_t* data, size_t available, size_t size, const RasterKey& key, int& width,
                                 int& height, size_t& pixelOffset, uint64_t& checksum);
  // A store of `bytes` more: scans the folder the first time, prunes past the bound.
  void Account(uint64_t bytes);
  void Prune();

  std::string m_folder;
  uint64_t m_limit;
  bool m_usable = false;
  std::atomic<int> m_hits{0}, m_refused{0};
  std::atomic<bool> m_warnedWrite{false};
  std::mutex m_mutex;  // guards what follows
  bool m_scanned = false;
  uint64_t m_total = 0;
};
