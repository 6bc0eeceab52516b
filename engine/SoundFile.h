#pragma once
// A look at a sound file without decoding it: whether it has the shape of a
// clip the mixer can play. Start-up asks this of every clip before the first
// frame, when no decoder is loaded yet (and on a machine with no sound card,
// where none ever is); the mixer's decoder has the last word where it runs.
//
// A WAV file must be a RIFF "WAVE" whose chunks lie inside the file, with a
// "fmt " chunk of at least 16 bytes naming a format, channels and a sample
// rate, and a "data" chunk that starts inside the file (its length may run
// past the end: the mixer plays what is there). An Ogg file must start with
// its capture pattern.
#include <string>
#include <string_view>

namespace SoundFile {
// Empty when `bytes` look like a playable clip, else why not ("no RIFF
// header", "the fmt chunk runs past the end of the file", ...).
std::string Problem(std::string_view bytes);

// Reads the clip's file (Assets::ReadFile: a regular file of bounded size)
// and throws AssetError naming it when it is missing or has a Problem.
void Check(const std::string& path);
}  // namespace SoundFile
