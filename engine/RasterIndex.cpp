/*
 * Keeps a bounded list of picture uses for each scene and moves it to and from JSON. Record, Parse
 * and Load all insert through Add, so names, sizes, duplicates and bounds are judged in one place.
 * Add leaves m_changed alone; Record, Forget and a failed Load set it, and Save writes only when
 * it is set.
 */
#include "engine/RasterIndex.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/AtomicFile.h"
#include "engine/FileOps.h"
#include "engine/FileRead.h"
#include "engine/Log.h"

namespace {
constexpr int kFormat = 1;

bool IsSize(float v) { return std::isfinite(v) && v > 0.f && v <= RasterIndex::kMaxSize; }
}  // namespace

bool RasterIndex::IsName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  // The cast matters: isalnum is undefined for a negative char.
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

bool RasterIndex::Add(Scenes& scenes, const std::string& scene, const Use& use) {
  // Checked before the scene is created, so a bad use leaves no empty scene behind to count
  // towards kMaxScenes.
  if (!IsName(scene) || !IsName(use.picture) || !IsSize(use.width) || !IsSize(use.height)) return false;
  auto it = scenes.find(scene);
  if (it == scenes.end()) {
    if (scenes.size() >= kMaxScenes) return false;
    it = scenes.emplace(scene, std::vector<Use>{}).first;
  }
  std::vector<Use>& uses = it->second;
  if (uses.size() >= kMaxUsesPerScene) return false;
  size_t sizes = 0;
  for (const Use& u : uses) {
    if (u == use) return false;
    // Adds 1 for each size already known for this picture; with four of them a fifth is refused,
    // while other pictures still fit.
    sizes += u.picture == use.picture;
  }
  if (sizes >= kMaxSizesPerPicture) return false;
  uses.push_back(use);
  return true;
}

bool RasterIndex::Record(const std::string& scene, const std::string& picture, float width, float height) {
  if (!Add(m_scenes, scene, {picture, width, height})) return false;
  m_changed = true;
  return true;
}

// A scene whose list runs empty keeps its place in the map.
void RasterIndex::Forget(const std::string& picture) {
  for (auto& [scene, uses] : m_scenes) {
    const size_t before = uses.size();
    std::erase_if(uses, [&](const Use& u) { return u.picture == picture; });
    m_changed |= uses.size() != before;
  }
}

std::string RasterIndex::Serialise() const {
  nlohmann::json scenes = nlohmann::json::object();
  for (const auto& [scene, uses] : m_scenes) {
    nlohmann::json list = nlohmann::json::array();
    for (const Use& u : uses) list.push_back(nlohmann::json::array({u.picture, u.width, u.height}));
    scenes[scene] = std::move(list);
  }
  return nlohmann::json{{"format", kFormat}, {"scenes", std::move(scenes)}}.dump() + "\n";
}

bool RasterIndex::Parse(const std::string& text, Scenes& out, std::string& why) {
  out.clear();
  // The last argument turns exceptions off: broken text comes back as a discarded value instead.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return why = "not valid JSON", false;
  if (!doc.is_object()) return why = "not a JSON object", false;
  const auto format = doc.find("format");
  if (format == doc.end() || !format->is_number_integer() || format->get<int64_t>() != kFormat)
    return why = "not format " + std::to_string(kFormat), false;
  const auto scenes = doc.find("scenes");
  if (scenes == doc.end() || !scenes->is_object()) return why = "no \"scenes\" object", false;
  for (const auto& [scene, uses] : scenes->items()) {
    if (!uses.is_array()) continue;
    for (const auto& u : uses) {
      if (!u.is_array() || u.size() != 3 || !u[0].is_string() || !u[1].is_number() || !u[2].is_number()) continue;
      const double w = u[1].get<double>(), h = u[2].get<double>();
      // Tested as double, since converting a value beyond float's range, such as 1e300, would be
      // undefined.
      if (!(w > 0 && w <= kMaxSize && h > 0 && h <= kMaxSize)) continue;  // also keeps NaN out of the casts
      // The result is ignored on purpose: a use that Add turns down is skipped and the rest are
      // still read.
      Add(out, scene, {u[0].get<std::string>(), static_cast<float>(w), static_cast<float>(h)});
    }
  }
  return true;
}

void RasterIndex::Load(const std::string& path) {
  std::string text, why;
  switch (FileRead::Regular(path, kMaxFileSize, text, why)) {
    case FileRead::Result::Missing: return;
    case FileRead::Result::Failed: break;
    case FileRead::Result::Ok: {
      Scenes stored;
      if (!Parse(text, stored, why)) break;
      // Going through Add again applies the bounds to both lists together; this session's uses are
      // already in, so the file's are the ones dropped.
      for (const auto& [scene, uses] : stored)
        for (const Use& u : uses) Add(m_scenes, scene, u);
      return;
    }
  }
  Log::Warn("raster cache: ignoring the scene index " + path + " (" + why + "); it is written anew");
  // Makes the next Save replace the unusable file even if nothing is recorded.
  m_changed = true;
}

bool RasterIndex::Save(const std::string& path) {
  if (!m_changed) return true;
  const std::string text = Serialise();
  std::string why;
  // On failure m_changed stays set, so a later Save tries again, but only the first failure is
  // logged.
  if (!AtomicFile::Replace(FileOps::System(), path, {text}, false, why)) {
    if (!m_warnedSave) Log::Warn("raster cache: cannot write the scene index " + path + " (" + why + ")");
    m_warnedSave = true;
    return false;
  }
  m_changed = false;
  return true;
}
