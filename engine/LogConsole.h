#pragma once
// Where the log's lines go besides its file: stderr on the desktop; in the
// browser the console, by level (an ordinary line to console.debug, a
// warning to console.warn, an error to console.error), since the web's
// stderr would make every line a warning.
#include <string_view>

namespace LogConsole {
enum class Level { Info, Warning, Error };

// `line` ends with its newline.
void Write(Level level, std::string_view line);
}  // namespace LogConsole
