/*
 * Hands each log line to the browser console; the script's 1 and 2 follow the order of Level.
 */
#include <emscripten.h>

#include <string>

#include "engine/LogConsole.h"

// clang-format off
EM_JS(void, aq_console_write, (int level, const char* text), {
  const line = UTF8ToString(text);
  if (level === 2) console.error(line);
  else if (level === 1) console.warn(line);
  else console.debug(line);
});
// clang-format on

namespace LogConsole {
void Write(Level level, std::string_view line) {
  // The console ends each entry itself.
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  aq_console_write(static_cast<int>(level), std::string(line).c_str());
}
}  // namespace LogConsole
