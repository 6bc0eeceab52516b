#include "engine/FreedMemory.h"

#include <cstdlib>  // before the check: it brings in the C library's own macros
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
bool g_noted = false;
}  // namespace

void FreedMemory::Note() { g_noted = true; }

bool FreedMemory::ReturnIfNoted() {
  if (!g_noted) return false;
  g_noted = false;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  return true;
}
