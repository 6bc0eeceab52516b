#pragma once
// Which pictures each scene draws, at which sizes in canvas units, so that the
// renderer can rasterise another scene's pictures into the raster cache while
// the game stands idle, before that scene is entered. One small JSON file in
// the cache folder:
//   {"format": 1, "scenes": {"Home": [["background", 720, 1280], ...], ...}}
//
// Lifecycle: the renderer records a use the first time a picture is drawn in
// a scene visit; Load() merges the file's uses in after those of this session
// (lazily, at the first idle moment); Save() writes the whole index
// atomically when anything was added. Read leniently: a file that is not such
// an object is ignored with one log line (the next save writes it anew), and
// uses that make no sense (a name that is not a plain picture name, a size
// that is not a positive canvas size) are skipped. Bounded: kMaxScenes scenes,
// kMaxUsesPerScene uses a scene, kMaxSizesPerPicture sizes of one picture in a
// scene; uses past a bound are dropped. Main thread only.
#include <map>
#include <string>
#include <vector>

class RasterIndex {
 public:
  static constexpr size_t kMaxScenes = 32;
  static constexpr size_t kMaxUsesPerScene = 128;
  static constexpr size_t kMaxSizesPerPicture = 4;
  static constexpr size_t kMaxNameLength = 64;
  static constexpr float kMaxSize = 10000.f;  // canvas units
  static constexpr size_t kMaxFileSize = size_t{1} << 20;

  struct Use {
    std::string picture;
    float width, height;  // canvas units
    bool operator==(const Use&) const = default;
  };
  using Scenes = std::map<std::string, std::vector<Use>>;

  // Adds a use of `picture` at `width` x `height` canvas units in `scene`;
  // false when it was known or past a bound.
  bool Record(const std::string& scene, const std::string& picture, float width, float height);
  // Drops every use of a picture (one that can no longer be rasterised).
  void Forget(const std::string& picture);
  const Scenes& All() const { return m_scenes; }
  bool Changed() const { return m_changed; }

  // Merges the uses of the file at `path` after the ones recorded so far.
  void Load(const std::string& path);
  // Writes the index to `path` when it changed since the last load or save.
  bool Save(const std::string& path);

  // The text of a file, and its uses from one: false with the reason when the
  // text is to be ignored as a whole.
  std::string Serialise() const;
  static bool Parse(const std::string& text, Scenes& out, std::string& why);
  static bool IsName(const std::string& name);

 private:
  static bool Add(Scenes& scenes, const std::string& scene, const Use& use);

  Scenes m_scenes;
  bool m_changed = false;
  bool m_warnedSave = false;
};
