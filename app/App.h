#pragma once
// Runs the game for a parsed command line and returns the process exit code:
// 0 after a normal quit, 1 for a missing or broken asset, 2 for bad input
// (options, script, pack, level, scene). --export-progress and
// --import-progress run without a window and exit (app/ProgressCommand.h).
#include "app/CommandLine.h"

int RunApp(const CommandLine& options);
