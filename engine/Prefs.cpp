#include "engine/Prefs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

// Parses the store; returns an error text when the file is not an object of
// key -> integer (32-bit).
std::string Parse(const std::string& text, std::map<std::string, int>& out) {
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) return "not valid JSON";
  if (!doc.is_object()) return "not a JSON object";
  for (auto& [key, value] : doc.items()) {
    if (!value.is_number_integer()) return "value of \"" + key + "\" is not an integer";
    auto v = value.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      return "value of \"" + key + "\" is out of range";
    out[key] = static_cast<int>(v);
  }
  return {};
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

Prefs& Prefs::Current() {
  static Prefs store;
  return store;
}

void Prefs::OpenInMemory() {
  m_values.clear();
  m_path.clear();
  m_inMemory = true;
  m_warnedUnwritable = false;
}

bool Prefs::Open(const std::string& dir) {
  OpenInMemory();
  std::error_code ec;
  fs::create_directories(dir, ec);
  m_path = (fs::path(dir) / "prefs.json").string();
  if (!fs::is_directory(dir, ec)) {
    Log::Warn("preferences: cannot create data directory " + dir + ": " + ec.message() +
              "; progress is kept in memory only");
    m_warnedUnwritable = true;
    return false;
  }
  m_inMemory = false;

  std::ifstream in(m_path, std::ios::binary);
  if (in) {
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, int> values;
    std::string error = in.bad() ? "unreadable" : Parse(text.str(), values);
    if (error.empty()) {
      m_values = std::move(values);
    } else {
      std::string aside = m_path + ".corrupt-" + std::to_string(std::time(nullptr));
      fs::rename(m_path, aside, ec);
      Log::Warn("preferences: " + m_path + " is corrupt (" + error + "); moved aside as " + aside +
                (ec ? " failed: " + ec.message() : "") + "; starting from defaults");
    }
  } else if (fs::exists(m_path, ec)) {
    std::string aside = m_path + ".corrupt-" + std::to_string(std::time(nullptr));
    fs::rename(m_path, aside, ec);
    Log::Warn("preferences: cannot read " + m_path + "; moved aside as " + aside + "; starting from defaults");
  }

  // Find out now, not on the first pass of a level, whether we can write here.
  std::string probe = (fs::path(dir) / ".prefs-probe").string();
  int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Warn("preferences: data directory " + dir + " is not writable (" + std::strerror(errno) +
              "); progress is kept in memory only");
    m_warnedUnwritable = true;
    m_inMemory = true;
    return false;
  }
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

int Prefs::GetInt(const std::string& key, int defaultValue) const {
  auto it = m_values.find(key);
  return it == m_values.end() ? defaultValue : it->second;
}

bool Prefs::HasKey(const std::string& key) const { return m_values.count(key) != 0; }

void Prefs::SetInt(const std::string& key, int value) {
  m_values[key] = value;
  Save();
}

void Prefs::DeleteKey(const std::string& key) {
  if (m_values.erase(key) != 0) Save();
}

void Prefs::Save() {
  if (m_inMemory || m_path.empty()) return;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [k, v] : m_values) doc[k] = v;
  std::string data = doc.dump(1) + "\n";

  // Temporary file beside the store, flushed to disk, then renamed over it:
  // a crash at any point leaves either the old or the new complete file.
  std::string tmp = m_path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
  int err = errno;
  if (fd >= 0) ::close(fd);
  if (ok && ::rename(tmp.c_str(), m_path.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    if (!m_warnedUnwritable)
      Log::Warn("preferences: cannot write " + m_path + " (" + std::strerror(err) +
                "); progress is kept in memory only");
    m_warnedUnwritable = true;
    return;
  }
  std::string dir = fs::path(m_path).parent_path().string();
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/aqueduct";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/aqueduct";
  return "aqueduct-data";
}
