#pragma once
// Looking objects up in a dump the game wrote (a script's `dump PATH`). Each
// finds the first object that matches; when none does it fails the test,
// naming what it looked for, and returns null.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace dump_lookup {
template <typename Match>
const nlohmann::json& First(const nlohmann::json& dump, Match match, const std::string& what) {
  for (auto& o : dump["objects"])
    if (match(o)) return o;
  static const nlohmann::json none;
  ADD_FAILURE() << "no " << what;
  return none;
}
}  // namespace dump_lookup

// The object named `name`.
inline const nlohmann::json& Named(const nlohmann::json& dump, const std::string& name) {
  return dump_lookup::First(
      dump, [&](const nlohmann::json& o) { return o["name"] == name; }, "object " + name);
}

// The object at `path`, active or not.
inline const nlohmann::json& At(const nlohmann::json& dump, const std::string& path) {
  return dump_lookup::First(
      dump, [&](const nlohmann::json& o) { return o["path"] == path; }, "object " + path);
}

// The active object at `path`.
inline const nlohmann::json& ActiveAt(const nlohmann::json& dump, const std::string& path) {
  return dump_lookup::First(
      dump, [&](const nlohmann::json& o) { return o["path"] == path && o["active"].get<bool>(); },
      "active object " + path);
}
