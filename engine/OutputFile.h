#pragma once
// Every file the game writes on the player's word (the log, a screenshot, a
// script's dump, an exported progress file) goes through here, so none of
// them ever waits or replaces what is not a plain file:
//   - a new name, or a regular file: replaced whole (engine/AtomicFile), so a
//     reader never sees it half-written. A symlink to a regular file stays a
//     link: the file it points to is replaced, not the link.
//   - a device, or a FIFO somebody reads: opened and written through, never
//     replaced (the FIFO's reader gets the bytes, /dev/null stays a device).
//   - a FIFO nobody reads: refused at once (opened O_NONBLOCK, which fails
//     with ENXIO instead of waiting for a reader).
//   - a folder: refused.
// Failures come back as a reason ("a FIFO nobody reads", "No space left on
// device"); the caller names the file.
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileOps.h"

namespace OutputFile {

// Writes the concatenation of `parts` to `path` as above. `flush`: a regular
// file is flushed to disk before it replaces the old one. False with `why`.
bool Write(const FileOps& ops, const std::string& path, const std::vector<std::string_view>& parts, bool flush,
           std::string& why);

// Opens `path` for a stream of writes (the log): a regular file or a new name
// is emptied and written in place, a device or a FIFO with a reader written
// through. A blocking descriptor, or -1 with `why`.
int OpenStream(const std::string& path, std::string& why);

}  // namespace OutputFile
