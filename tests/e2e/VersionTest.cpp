// `aqueduct --version`: the version the build was made as, and nothing else.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

TEST(Version, PrintsTheBuildsVersionAndExitsWithZero) {
  FILE* out = ::popen(AQUEDUCT_EXE " --version 2>&1", "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[256];
  while (size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
  const int status = ::pclose(out);
  EXPECT_EQ(text, "aqueduct " AQ_VERSION "\n");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
