#pragma once
// Reading the game's JSON configuration files: the file, then one JSON object.
// Every error starts with the file's name, so a player or maintainer sees
// which file is wrong and why.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace ConfigFile {
// The whole file, when it is a regular file of at most 1 MiB; false with
// "PATH: cannot be read (reason)" in `error`.
bool Read(const std::string& path, std::string& text, std::string& error);
// One JSON object; false with "NAME: not valid JSON: ..." or
// "NAME: must hold one JSON object of HOLDS" in `error`.
bool ParseObject(std::string_view text, const std::string& fileName, const std::string& holds,
                 nlohmann::json& root, std::string& error);
}  // namespace ConfigFile
