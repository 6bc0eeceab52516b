/*
 * Checks how links are validated, rewritten for a browser, shortened for the log and handed to an
 * external program. The LinkOpener functions are called on plain strings, without an instance,
 * while DesktopLinkOpener starts real child processes, with /bin/true in the browser's place.
 * Tests that open a link capture the log first and judge by its lines as well as the returned
 * result. A started child stays in Children() until a Tick() after its end, so the reaping tests
 * open, wait and then tick.
 */
#include "platform/link/DesktopLinkOpener.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

#include "PlatformTestSupport.h"

// POSIX leaves this declaration to the program; it gives the spawned child below this process's
// environment.
extern char** environ;

namespace {

struct UrlCase {
  std::string url;
  bool allowed;
};

TEST(LinkOpener, OnlyStoreAndWebLinksAreAllowed) {
  // The last case puts kMaxUrlLength letters after a 20-character prefix, so it is 20 over the
  // limit and only its length rules it out.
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
    // Cut to 60 characters so the overlong case doesn't flood a failure message.
    SCOPED_TRACE(c.url.substr(0, 60));
    // ValidateUrl returns the reason for a refusal, and an empty string means the link is
    // accepted.
    EXPECT_EQ(LinkOpener::ValidateUrl(c.url).empty(), c.allowed) << LinkOpener::ValidateUrl(c.url);
  }
}

TEST(LinkOpener, ABrowserOpensStoreLinksAsTheStoresWebPage) {
  // Details pages gain an "apps/" step in the path but searches don't; the query is carried over,
  // and web links come back unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"market://details?id=com.aqueduct.game", "https://play.google.com/store/apps/details?id=com.aqueduct.game"},
      {"MARKET://details?id=x&hl=en", "https://play.google.com/store/apps/details?id=x&hl=en"},
      {"market://search?q=pipes", "https://play.google.com/store/search?q=pipes"},
      {"https://example.com/a?b#c", "https://example.com/a?b#c"},
      {"http://localhost:8080/", "http://localhost:8080/"},
  };
  for (const auto& [url, page] : cases) EXPECT_EQ(LinkOpener::WebPageFor(url), page) << url;
}

TEST(LinkOpener, ALinkInTheLogIsOneShortLine) {
  EXPECT_EQ(LinkOpener::ForLog("https://a/\n\x7f"), "https://a/??");
  // 308 characters in all: the log keeps the first 200 and adds three dots.
  const std::string longer = "https://" + std::string(300, 'a');
  EXPECT_EQ(LinkOpener::ForLog(longer), longer.substr(0, 200) + "...");
}

TEST(DesktopLinkOpener, WithoutAProgramLinksAreLoggedOnly) {
  LogCapture log;
  DesktopLinkOpener opener("");
  EXPECT_FALSE(opener.OpenLink("market://details?id=com.example.aqueduct")) << "logged, not opened";
  EXPECT_TRUE(log.Has("open link: market://details?id=com.example.aqueduct"));
  EXPECT_FALSE(log.Has("handed to"));
}

// What each opening tells the player.
TEST(DesktopLinkOpener, EachResultSaysWhatCameOfTheLink) {
  // `noProgram` is the reason shown after "Not opened: " when `program` is empty.
  const struct {
    const char* program;
    const char* noProgram;
    const char* url;
    bool opened;
    std::string message;
  } cases[] = {
      {"/bin/true", "", "https://example.com/", true, "Opened in your browser"},
      {"", DesktopLinkOpener::kNoOpener, "https://example.com/", false,
       "Not opened: this computer has no xdg-open to open links"},
      {"", "a run without a window opens no browser", "https://example.com/", false,
       "Not opened: a run without a window opens no browser"},
      {"/nonexistent/xdg-open", "", "https://example.com/", false,
       "Not opened: could not start /nonexistent/xdg-open (No such file or directory)"},
      {"/bin/true", "", "file:///etc/passwd", false, "Not opened: scheme \"file\" is not one of market, http, https"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    DesktopLinkOpener opener(c.program, c.noProgram);
    const LinkOpener::Result r = opener.Open(c.url);
    EXPECT_EQ(r.opened, c.opened) << c.message;
    EXPECT_EQ(r.message, c.message);
  }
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
  // A shell would act on the semicolon and $(x); the link must be logged with both unchanged.
  EXPECT_TRUE(opener.OpenLink("https://example.com/?a=1;b=$(x)"));
  EXPECT_TRUE(log.Has("open link: https://example.com/?a=1;b=$(x)"));
  // The pid differs from run to run, so the match stops before it.
  EXPECT_TRUE(log.Has("open link: handed to /bin/true (pid "));
}

TEST(DesktopLinkOpener, AProgramThatCannotStartIsAWarning) {
  LogCapture log;
  DesktopLinkOpener opener("/nonexistent/xdg-open");
  EXPECT_FALSE(opener.OpenLink("https://example.com/"));
  EXPECT_TRUE(log.Has("warning: open link: cannot start /nonexistent/xdg-open"));
}

// Waits for child `pid` to end and leaves it waitable (a zombie).
void WaitUntilEnded(pid_t pid) {
  siginfo_t info{};
  // Without WNOWAIT this call would reap the child itself and leave Tick() nothing to collect. A
  // failed ASSERT here leaves only this helper, not the calling test.
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT), 0) << std::strerror(errno);
}

TEST(DesktopLinkOpener, AProgramThatEndedIsReapedAtTheNextTick) {
  LogCapture log;
  DesktopLinkOpener opener("/bin/true");
  ASSERT_TRUE(opener.OpenLink("https://example.com/"));
  ASSERT_EQ(opener.Children().size(), 1u);
  // Copied before Tick(), which empties the list.
  const pid_t pid = opener.Children()[0];
  WaitUntilEnded(pid);
  opener.Tick();
  EXPECT_TRUE(opener.Children().empty());
  errno = 0;
  // A zombie would return its pid and a running child 0; -1 with ECHILD means the child has
  // already been collected.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD) << "pid " << pid << " left a zombie";
}

TEST(DesktopLinkOpener, OtherChildrenKeepTheirExitStatus) {
  LogCapture log;
  DesktopLinkOpener opener("/bin/true");
  // A writable array, because argv holds char* and a string literal doesn't convert to that.
  char program[] = "/bin/false";
  char* argv[] = {program, nullptr};
  pid_t other = 0;
  ASSERT_EQ(posix_spawn(&other, program, nullptr, nullptr, argv, environ), 0);
  ASSERT_TRUE(opener.OpenLink("https://example.com/"));
  const pid_t mine = opener.Children()[0];
  WaitUntilEnded(other);
  WaitUntilEnded(mine);
  // Both children have ended by now, so a tick that waited for any child could take the other's
  // status too, and the waitpid below would fail.
  opener.Tick();
  EXPECT_TRUE(opener.Children().empty());
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status));
  // /bin/false exits with 1, which can't be mistaken for a zeroed status.
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

TEST(DesktopLinkOpener, FindsProgramsOnPath) {
  EXPECT_FALSE(DesktopLinkOpener::FindOnPath("sh").empty());
  EXPECT_TRUE(DesktopLinkOpener::FindOnPath("aqueduct-no-such-program").empty());
  // A name with a path in it finds nothing, though plain "sh" is found.
  EXPECT_TRUE(DesktopLinkOpener::FindOnPath("../sh").empty());
}

}  // namespace
