/*
 * Builds the description of a share from plain strings, without opening the file: the MIME type
 * comes from the extension and the content URI from the file name. Text shares leave the stream
 * and path empty and the read grant off, and ToString then leaves out the stream.
 */
#include "platform/share/ShareIntent.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// As a URI path segment: only unreserved characters stay as they are.
std::string PercentEncode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      // Room for '%', two hex digits and the terminator: a space gives "%20", the two UTF-8 bytes
      // of é give "%C3%A9".
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace

ShareIntent ShareIntent::ForText(const std::string& text) {
  ShareIntent intent;
  intent.type = "text/plain";
  intent.extraText = text;
  return intent;
}

ShareIntent ShareIntent::ForImage(const std::string& path, const std::string& text, const std::string& packageId) {
  ShareIntent intent;
  intent.type = MimeTypeForPath(path);
  intent.extraText = text;
  intent.extraStream = ContentUriForPath(path, packageId);
  intent.filePath = path;
  intent.grantReadUriPermission = true;
  return intent;
}

std::string ShareIntent::MimeTypeForPath(const std::string& path) {
  // extension() keeps the dot: "shots/A.PNG" gives ".png", while a name without an extension gives
  // an empty string and falls through to the last line.
  const std::string extension = Lower(std::filesystem::path(path).extension().string());
  if (extension == ".png") return "image/png";
  if (extension == ".jpg" || extension == ".jpeg") return "image/jpeg";
  if (extension == ".gif") return "image/gif";
  if (extension == ".webp") return "image/webp";
  if (extension == ".bmp") return "image/bmp";
  return "application/octet-stream";
}

std::string ShareIntent::ContentUriForPath(const std::string& path, const std::string& packageId) {
  // Directories are dropped: "shots/a b.png" ends the URI as "screenshots/a%20b.png", so files of
  // the same name in different directories get the same URI.
  const std::string name = std::filesystem::path(path).filename().string();
  return "content://" + packageId + ".fileprovider/" + kProviderPath + "/" + PercentEncode(name);
}

std::string ShareIntent::ToString() const {
  std::string text = action + " type=" + type;
  if (!extraStream.empty()) {
    text += " stream=" + extraStream;
    if (grantReadUriPermission) text += " (read granted)";
  }
  text += " text=\"" + extraText + "\"";
  return text;
}
