/*
 * Answers from the stored key whenever it exists, where only 1 means on, and otherwise from the
 * host's flag.
 */
#include "engine/Motion.h"

#include "engine/Prefs.h"

namespace {
bool hostPrefersReduced = false;
}

namespace Motion {
bool Reduced() {
  const Prefs& prefs = Prefs::Current();
  if (!prefs.HasKey(kKey)) return hostPrefersReduced;
  return prefs.GetInt(kKey) == 1;
}

void SetReduced(bool on) { Prefs::Current().SetInt(kKey, on ? 1 : 0); }

void SetHostPrefersReduced(bool on) { hostPrefersReduced = on; }
}  // namespace Motion
