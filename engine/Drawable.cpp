/*
 * Stores a rectangle under `key` as a JSON array, replacing an earlier value.
 */
#include "engine/Drawable.h"

#include <nlohmann/json.hpp>

void DumpRect(nlohmann::json& out, const char* key, const RectF& rect) {
  out[key] = {rect.x, rect.y, rect.w, rect.h};
}
