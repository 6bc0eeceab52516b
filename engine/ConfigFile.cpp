#include "engine/ConfigFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace ConfigFile {

bool Read(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read (" + std::strerror(errno) + ")";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = path + ": cannot be read";
    return false;
  }
  text = ss.str();
  return true;
}

bool ParseObject(std::string_view text, const std::string& fileName, const std::string& holds,
                 nlohmann::json& root, std::string& error) {
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // what() starts with the library's "[json.exception.parse_error.101] " tag.
    std::string what = e.what();
    size_t tag = what.find("] ");
    error = fileName + ": not valid JSON: " + (tag == std::string::npos ? what : what.substr(tag + 2));
    return false;
  }
  if (!root.is_object()) {
    error = fileName + ": must hold one JSON object of " + holds;
    return false;
  }
  return true;
}

}  // namespace ConfigFile
