// AtomicFile::Replace through file calls that misbehave: writes cut short
// (and interrupted) still leave the whole file, and a replace that fails at
// any step leaves the old file as it was and no temporary file beside it.
#include "engine/AtomicFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Files(const std::string& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Every other write is interrupted before it writes anything; the rest write
// at most 5 bytes.
FileOps ShortWrites() {
  FileOps ops = FileOps::System();
  ops.Write = [](int fd, const void* data, size_t size) -> ssize_t {
    static unsigned calls = 0;
    if (calls++ % 2 == 0) {
      errno = EINTR;
      return -1;
    }
    return FileOps::System().Write(fd, data, std::min<size_t>(size, 5));
  };
  return ops;
}

TEST(AtomicFile, WritesCutShortGoOnFromWhereTheyStopped) {
  ScratchDir dir;
  const std::string path = dir.File("out.txt");
  const FileOps ops = ShortWrites();
  const std::string head = "0123456789abcdefghij", tail = "klmnopqrstuvwxyz\n";
  std::string why;
  ASSERT_TRUE(AtomicFile::Replace(ops, path, {head, tail}, true, why)) << why;
  EXPECT_EQ(Slurp(path), head + tail);
  EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"out.txt"});
}

// Each step of a replace failing in turn: the old file stays whole and the
// temporary file goes.
TEST(AtomicFile, AFailedReplaceLeavesTheOldFileAndNoTemporary) {
  struct Case {
    const char* step;
    void (*fail)(FileOps& ops);
  };
  const Case cases[] = {
      {"write", [](FileOps& o) { o.Write = [](int, const void*, size_t) -> ssize_t { return errno = ENOSPC, -1; }; }},
      {"fsync", [](FileOps& o) { o.Fsync = [](int) { return errno = EIO, -1; }; }},
      {"close",
       [](FileOps& o) {
         o.Close = [](int fd) {
           FileOps::System().Close(fd);
           return errno = EIO, -1;
         };
       }},
      {"rename", [](FileOps& o) { o.Rename = [](const char*, const char*) { return errno = EXDEV, -1; }; }},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    const std::string path = dir.File("out.txt");
    std::ofstream(path) << "the old file";
    FileOps ops = FileOps::System();
    c.fail(ops);
    std::string why;
    EXPECT_FALSE(AtomicFile::Replace(ops, path, {"the new file"}, true, why)) << c.step;
    EXPECT_FALSE(why.empty()) << c.step;
    EXPECT_EQ(Slurp(path), "the old file") << c.step;
    EXPECT_EQ(Files(dir.Path()), std::vector<std::string>{"out.txt"}) << c.step;
  }
}

}  // namespace
