#include "platform/link/DesktopLinkOpener.h"

#include <gtest/gtest.h>

#include <string>

#include "PlatformTestSupport.h"

namespace {

struct UrlCase {
  std::string url;
  bool allowed;
};

TEST(LinkOpener, OnlyStoreAndWebLinksAreAllowed) {
  const UrlCase cases[] = {
      {"market://details?id=com.example.aqueduct", true},
      {"https://example.com/games/aqueduct?ref=home#top", true},
      {"http://localhost:8080/", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"", false},
      {"example.com", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"mailto:someone@example.com", false},
      {"https://", false},
      {"https:///path-only", false},
      {"http:/example.com", false},
      {"market://", false},
      {"https://exa mple.com", false},
      {"https://example.com/\nsecond-line", false},
      {"https://example.com/" + std::string(LinkOpener::kMaxUrlLength, 'a'), false},
  };
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.url.substr(0, 60));
    EXPECT_EQ(LinkOpener::ValidateUrl(c.url).empty(), c.allowed) << LinkOpener::ValidateUrl(c.url);
  }
}

TEST(DesktopLinkOpener, WithoutAProgramLinksAreLoggedOnly) {
  LogCapture log;
  DesktopLinkOpener opener("");
  EXPECT_TRUE(opener.OpenLink("market://details?id=com.example.aqueduct"));
  EXPECT_TRUE(log.Has("open link: market://details?id=com.example.aqueduct"));
  EXPECT_FALSE(log.Has("handed to"));
}

TEST(DesktopLinkOpener, RefusedLinkIsLoggedAndNotStarted) {
  LogCapture log;
  DesktopLinkOpener opener("/bin/true");
  EXPECT_FALSE(opener.OpenLink("file:///etc/passwd\r\nx"));
  EXPECT_TRUE(log.Has("warning: open link refused"));
  EXPECT_TRUE(log.Has("file:///etc/passwd??x"));  // kept on one line
  EXPECT_FALSE(log.Has("handed to"));
}

TEST(DesktopLinkOpener, StartsTheProgramWithTheLinkAsItsOnlyArgument) {
  LogCapture log;
  DesktopLinkOpener opener("/bin/true");
  EXPECT_TRUE(opener.OpenLink("https://example.com/?a=1;b=$(x)"));
  EXPECT_TRUE(log.Has("open link: https://example.com/?a=1;b=$(x)"));
  EXPECT_TRUE(log.Has("open link: handed to /bin/true (pid "));
}

TEST(DesktopLinkOpener, AProgramThatCannotStartIsAWarning) {
  LogCapture log;
  DesktopLinkOpener opener("/nonexistent/xdg-open");
  EXPECT_FALSE(opener.OpenLink("https://example.com/"));
  EXPECT_TRUE(log.Has("warning: open link: cannot start /nonexistent/xdg-open"));
}

TEST(DesktopLinkOpener, FindsProgramsOnPath) {
  EXPECT_FALSE(DesktopLinkOpener::FindOnPath("sh").empty());
  EXPECT_TRUE(DesktopLinkOpener::FindOnPath("aqueduct-no-such-program").empty());
  EXPECT_TRUE(DesktopLinkOpener::FindOnPath("../sh").empty());
}

}  // namespace
