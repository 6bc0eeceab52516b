// The config reader trusts nothing about the file: its kind, its size, its bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/ConfigFile.h"
#include "engine/Script.h"

namespace fs = std::filesystem;

namespace {

struct Planted {
  const char* name;
  void (*plant)(const fs::path& file);
  const char* why;
};

// A FIFO, a device or a huge file is refused at once, never read until it ends.
const Planted kPlanted[] = {
    {"FIFO", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "not a regular file"},
    {"symlink to /dev/zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }, "not a regular file"},
    {"folder", [](const fs::path& f) { fs::create_directory(f); }, "not a regular file"},
    {"missing", [](const fs::path&) {}, "No such file"},
};

// Plants each of kPlanted in turn as DIR/NAME and hands it to `check`.
void ForEachPlanted(const std::string& name, const std::function<void(const fs::path&, const Planted&)>& check) {
  const fs::path dir = fs::temp_directory_path() / ("aq-config-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const auto& c : kPlanted) {
    fs::remove_all(dir / name);
    c.plant(dir / name);
    check(dir / name, c);
  }
  fs::remove_all(dir);
}

TEST(ConfigFile, OnlyASmallRegularFileIsRead) {
  ForEachPlanted("ads.json", [](const fs::path& file, const Planted& c) {
    std::string text, error;
    EXPECT_FALSE(ConfigFile::Read(file.string(), text, error)) << c.name;
    EXPECT_EQ(error.rfind(file.string() + ": cannot be read (", 0), 0u) << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.name << ": " << error;
  });
  const fs::path big = fs::temp_directory_path() / ("aq-config-big-" + std::to_string(::getpid()));
  std::ofstream(big) << "{" << std::string((1 << 20) + 1, ' ') << "}";
  std::string text, error;
  EXPECT_FALSE(ConfigFile::Read(big.string(), text, error));
  EXPECT_NE(error.find("larger than 1048576 bytes"), std::string::npos) << error;
  fs::remove(big);
}

TEST(ConfigFile, ANulByteIsNotTheEndOfTheFile) {
  const std::string text("{\"fill\": 1}\0garbage", 19);
  nlohmann::json root;
  std::string error;
  EXPECT_FALSE(ConfigFile::ParseObject(text, "adnetwork.json", "settings", root, error));
  EXPECT_EQ(error.rfind("adnetwork.json: not valid JSON", 0), 0u) << error;
}

// What the JSON reader refuses beyond its grammar (a number no double holds)
// is a bad file like any other, not an exception out of the reader.
TEST(ConfigFile, ANumberTooLargeForADoubleIsABadFile) {
  for (const char* text : {R"({"fill": 1e999999})", R"({"fill": 2e308})", R"({"fill": -1e400})"}) {
    nlohmann::json root;
    std::string error;
    EXPECT_FALSE(ConfigFile::ParseObject(text, "adnetwork.json", "settings", root, error)) << text;
    EXPECT_EQ(error.rfind("adnetwork.json: not valid JSON: ", 0), 0u) << error;
  }
}

TEST(Script, OnlyASmallRegularFileIsReadAsAScript) {
  ForEachPlanted("moves.txt", [](const fs::path& file, const Planted& c) {
    try {
      Script::Parse(file.string());
      ADD_FAILURE() << "accepted: " << c.name;
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(file.string() + ": cannot read the script (", 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << c.name << ": " << e.what();
    }
  });
}

}  // namespace
