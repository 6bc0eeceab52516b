#include "engine/JsonExcerpt.h"

namespace {

using nlohmann::json;

std::string Text(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Appends `value`'s compact JSON text until `out` holds more than `limit`
// characters. Every level adds a bracket first, so the recursion is never
// deeper than `limit`.
void Append(const json& value, std::string& out, size_t limit) {
  if (!value.is_structured()) {
    out += Text(value);
    return;
  }
  const bool isObject = value.is_object();
  out += isObject ? '{' : '[';
  for (auto it = value.begin(); it != value.end() && out.size() <= limit; ++it) {
    if (it != value.begin()) out += ',';
    if (isObject) out += Text(it.key()) + ':';
    if (out.size() <= limit) Append(*it, out, limit);
  }
  out += isObject ? '}' : ']';
}

}  // namespace

std::string JsonExcerpt(const nlohmann::json& value, size_t maxChars) {
  std::string text;
  Append(value, text, maxChars);
  if (text.size() > maxChars) text = text.substr(0, maxChars > 3 ? maxChars - 3 : 0) + "...";
  return text;
}
