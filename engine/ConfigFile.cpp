#include "engine/ConfigFile.h"

#include "engine/FileRead.h"

namespace ConfigFile {

bool Read(const std::string& path, std::string& text, std::string& error) {
  std::string why;
  switch (FileRead::Regular(path, FileRead::kConfigLimit, text, why)) {
    case FileRead::Result::Ok:
      return true;
    case FileRead::Result::Missing:
      why = "No such file or directory";
      break;
    case FileRead::Result::Failed:
      break;
  }
  error = path + ": cannot be read (" + why + ")";
  return false;
}

bool ParseObject(std::string_view text, const std::string& fileName, const std::string& holds,
                 nlohmann::json& root, std::string& error) {
  // The JSON reader takes a NUL byte for the end of the input and would
  // quietly ignore what follows.
  if (text.find('\0') != std::string_view::npos) {
    error = fileName + ": not valid JSON: holds a NUL byte at byte " + std::to_string(text.find('\0'));
    return false;
  }
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // A syntax error, or a number no double holds (out_of_range.406). what()
    // starts with the library's "[json.exception.parse_error.101] " tag.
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
