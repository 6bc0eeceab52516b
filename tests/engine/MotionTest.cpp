// The reduced-motion choice: the host's until the player makes one.
#include <gtest/gtest.h>

#include "engine/Motion.h"
#include "engine/Prefs.h"

namespace {

TEST(Motion, ReducedFollowsTheHostsChoiceUntilThePlayerMakesOne) {
  const struct {
    bool host;
    int stored;  // -1: never chosen
    bool reduced;
  } cases[] = {{false, -1, false}, {true, -1, true}, {true, 0, false}, {false, 1, true}, {false, 2, false}};
  Prefs::Current().OpenInMemory();
  for (auto& c : cases) {
    // Each case starts without a stored choice, so -1 really means none and the previous case
    // cannot leak in.
    Prefs::Current().DeleteKey(Motion::kKey);
    if (c.stored >= 0) Prefs::Current().SetInt(Motion::kKey, c.stored);
    Motion::SetHostPrefersReduced(c.host);
    // A stored 0 overrules a host that prefers reduced motion, and a stored 1 one that does not.
    EXPECT_EQ(Motion::Reduced(), c.reduced) << "host " << c.host << ", stored " << c.stored;
  }
  Motion::SetReduced(true);
  EXPECT_EQ(Prefs::Current().GetInt(Motion::kKey, -1), 1);
  Motion::SetHostPrefersReduced(false);
}

}  // namespace
