#pragma once
// --export-progress FILE and --import-progress FILE: the progress of the store
// in `dataDir` written to a file, or a file's progress merged into the store
// (game/levels/ProgressFile), with no window and no frame. Returns the exit
// code: 0 done, 1 the store cannot be read or written, 2 the FILE given is
// malformed, unreadable or unwritable (the store is left as it was).
#include <string>

#include "app/CommandLine.h"

int RunProgressCommand(const CommandLine& options, const std::string& dataDir);
