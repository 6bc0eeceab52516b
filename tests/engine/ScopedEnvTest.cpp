/*
 * Checks that a scoped override of an environment variable is seen by getenv inside its block, and
 * that leaving the block restores the earlier state, be it a value or no variable.
 */
#include "engine/sdl/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(ScopedEnv, PutsBackTheOldValueOrNothing) {
  const char* kName = "AQ_SCOPED_ENV_TEST";
  unsetenv(kName);
  {
    ScopedEnv set(kName, "inside");
    ASSERT_NE(std::getenv(kName), nullptr);
    EXPECT_EQ(std::string(std::getenv(kName)), "inside");
  }
  EXPECT_EQ(std::getenv(kName), nullptr);

  setenv(kName, "player's own", 1);
  {
    ScopedEnv set(kName, "inside");
    EXPECT_EQ(std::string(std::getenv(kName)), "inside");
  }
  EXPECT_EQ(std::string(std::getenv(kName)), "player's own");
  unsetenv(kName);
}
