#pragma once
// One debug log for the whole program: a line per message, prefixed with the
// frame number ("[frame 61] message"), written to stderr (in the browser, to
// the console by level: engine/LogConsole) and, when a file is opened, to
// that file as well. Lines are serialised by a mutex, so a worker thread (the
// analytics start-up) may log too.
#include <cstdint>
#include <string>
#include <string_view>

namespace Log {

// The frame number written in front of every line; the engine sets it.
void SetFrame(int64_t frame);
int64_t Frame();

// Also write every line to this file: a regular one is emptied first, a
// device or a FIFO with a reader written through (engine/OutputFile). False
// with `why` when it can't be opened (a folder, a FIFO nobody reads).
bool OpenFile(const std::string& path, std::string& why);
bool OpenFile(const std::string& path);
void CloseFile();
// Why a write to the file failed ("cannot write the log file PATH (Broken
// pipe)"), or "". The file is closed then and the lines go on to stderr
// only (quiet or not), after one line saying so.
std::string FileFailure();

// Keep stderr quiet (tests that read the file, benchmarks).
void SetQuiet(bool quiet);

void Info(std::string_view message);
void Warn(std::string_view message);   // "warning: " + message
void Error(std::string_view message);  // "error: " + message

}  // namespace Log
