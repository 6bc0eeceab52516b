/*
 * Checks how text and images are shared on the desktop in the shape of an Android share intent.
 * ShareIntent derives the MIME type and content URI from a file path. DesktopShareSheet sends text
 * to a clipboard function given by its owner, logs what it shares and keeps a list of the intents,
 * which the tests read through Shared(). Failures return false and leave a warning in the log.
 */
#include "platform/share/DesktopShareSheet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "PlatformTestSupport.h"

namespace {

struct MimeCase {
  const char* path;
  const char* type;
};

TEST(ShareIntent, MimeTypeFollowsTheFileExtension) {
  // The extension is compared without regard to case, and an unlisted one such as .txt falls back
  // to the general binary type, as does a name without any.
  const MimeCase cases[] = {
      {"/data/2024 - 03 - 07 - 154502.png", "image/png"},
      {"/data/SHOT.PNG", "image/png"},
      {"photo.jpg", "image/jpeg"},
      {"photo.JPEG", "image/jpeg"},
      {"anim.gif", "image/gif"},
      {"pic.webp", "image/webp"},
      {"notes.txt", "application/octet-stream"},
      {"/data/no-extension", "application/octet-stream"},
  };
  for (const MimeCase& c : cases) {
    EXPECT_EQ(ShareIntent::MimeTypeForPath(c.path), c.type) << c.path;
  }
}

TEST(ShareIntent, ImageTravelsAsAContentUriWithAReadGrant) {
  ShareIntent intent =
      ShareIntent::ForImage("/home/p/.local/share/aqueduct/2024 - 03 - 07 - 154502.png", "Look!", "com.example.aqueduct");
  EXPECT_EQ(intent.action, "android.intent.action.SEND");
  EXPECT_EQ(intent.type, "image/png");
  // The URI is made from the app id and the bare file name, so the home folder does not show in
  // it. Spaces are written as %20, which turns "2024 - 03" into "2024%20-%2003".
  EXPECT_EQ(intent.extraStream,
            "content://com.example.aqueduct.fileprovider/screenshots/2024%20-%2003%20-%2007%20-%20154502.png");
  EXPECT_TRUE(intent.grantReadUriPermission);
  EXPECT_EQ(intent.extraText, "Look!");
}

TEST(DesktopShareSheet, TextGoesToTheClipboardAndTheLog) {
  LogCapture log;
  std::string clipboard;
  DesktopShareSheet sheet(
      [&](const std::string& text) {
        clipboard = text;
        return true;
      },
      "com.example.aqueduct");
  EXPECT_TRUE(sheet.ShareText("I passed level 12!"));
  EXPECT_EQ(clipboard, "I passed level 12!");
  EXPECT_TRUE(log.Has("share text: I passed level 12!"));
  ASSERT_EQ(sheet.Shared().size(), 1u);
  EXPECT_EQ(sheet.Shared()[0].type, "text/plain");
  EXPECT_TRUE(sheet.Shared()[0].extraStream.empty());
}

TEST(DesktopShareSheet, TextWithoutAClipboardIsAWarningNotASuccess) {
  LogCapture log;
  DesktopShareSheet sheet([](const std::string&) { return false; }, "com.example.aqueduct");
  EXPECT_FALSE(sheet.ShareText("hello"));
  // The text is logged even when the clipboard refuses it, so it is not lost without a trace.
  EXPECT_TRUE(log.Has("share text: hello"));
  EXPECT_TRUE(log.Has("warning: share text: no clipboard"));
}

TEST(DesktopShareSheet, ImageShareLogsTheIntent) {
  LogCapture log;
  ScratchDir dir;
  const std::string path = dir.File("2024 - 03 - 07 - 154502.png");
  // ShareImage requires the file to exist. The temporary stream closes at the end of this
  // statement, and the content need not be a real image because the type comes from the name.
  std::ofstream(path) << "png";
  // Sharing an image works without a clipboard function, even when a text goes with it.
  DesktopShareSheet sheet(nullptr, "com.example.aqueduct");
  EXPECT_TRUE(sheet.ShareImage(path, "My board"));
  EXPECT_TRUE(log.Has("share image: " + path +
                      " as content://com.example.aqueduct.fileprovider/screenshots/"
                      "2024%20-%2003%20-%2007%20-%20154502.png (image/png) with text: My board"));
  ASSERT_EQ(sheet.Shared().size(), 1u);
  // The record keeps the real path beside the content URI, from which the folder cannot be
  // recovered.
  EXPECT_EQ(sheet.Shared()[0].filePath, path);
}

TEST(DesktopShareSheet, MissingImageIsRefused) {
  LogCapture log;
  DesktopShareSheet sheet(nullptr, "com.example.aqueduct");
  EXPECT_FALSE(sheet.ShareImage("/nonexistent/shot.png", "text"));
  EXPECT_TRUE(log.Has("warning: share image: no file at /nonexistent/shot.png"));
  // A refused image leaves no record, so the list holds no share that failed this way.
  EXPECT_TRUE(sheet.Shared().empty());
}

}  // namespace
