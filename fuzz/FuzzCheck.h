#pragma once
// A broken promise of the code under test, as a finding: the fuzzer saves the
// input that got here. A plain abort, so it works in any build.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond, what)                                                    \
  do {                                                                            \
    if (!(cond)) {                                                                \
      std::fprintf(stderr, "fuzz check failed: %s (%s:%d: %s)\n", what, __FILE__, \
                   __LINE__, #cond);                                              \
      std::abort();                                                               \
    }                                                                             \
  } while (0)
