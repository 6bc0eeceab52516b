#pragma once
// What a share hands to the phone's share sheet: an ACTION_SEND intent as
// plain data. The Android build turns it into a real intent; the desktop one
// logs it. An attached file travels as a content:// URI that the app's file
// provider serves with a one-off read grant: other apps can't read a bare
// file:// path in our private storage, and newer systems refuse to send one.
#include <string>

struct ShareIntent {
  static constexpr const char* kActionSend = "android.intent.action.SEND";
  // Where the file provider serves shared files from: the data directory.
  static constexpr const char* kProviderPath = "screenshots";

  std::string action = kActionSend;
  std::string type;                     // MIME type
  std::string extraText;                // EXTRA_TEXT
  std::string extraStream;              // EXTRA_STREAM: the content URI; empty for text
  std::string filePath;                 // the file behind extraStream
  bool grantReadUriPermission = false;  // FLAG_GRANT_READ_URI_PERMISSION

  static ShareIntent ForText(const std::string& text);
  static ShareIntent ForImage(const std::string& path, const std::string& text, const std::string& packageId);

  // From the file's extension, any case: png, jpg/jpeg, gif, webp, bmp;
  // anything else is application/octet-stream.
  static std::string MimeTypeForPath(const std::string& path);
  // content://<packageId>.fileprovider/screenshots/<file name, percent-encoded>
  static std::string ContentUriForPath(const std::string& path, const std::string& packageId);

  std::string ToString() const;  // one line for the log
};
