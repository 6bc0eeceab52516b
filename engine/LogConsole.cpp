/*
 * Passes each line to stderr unchanged, whatever its level.
 */
#include "engine/LogConsole.h"

#include <cstdio>

namespace LogConsole {
void Write(Level, std::string_view line) { std::fwrite(line.data(), 1, line.size(), stderr); }
}  // namespace LogConsole
