#pragma once
// One scratch folder for a whole fuzzing run, made under $TMPDIR (else /tmp)
// on the first call as "<prefix>-XXXXXX" and removed with its contents when
// the program exits. A target that reads files writes each input there.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzCheck.h"

inline const std::filesystem::path& FuzzFolder(const char* prefix) {
  static const std::filesystem::path dir = [prefix] {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr, "cannot make a scratch folder");
    std::atexit([] { std::filesystem::remove_all(FuzzFolder(nullptr)); });
    return std::filesystem::path(pattern);
  }();
  return dir;
}
