/*
 * Turns a key into a file name, and a file into pixels that are used straight from its mapping.
 * Load maps the file and runs Check on all of it; Has runs only the CheckHeader half on the first
 * bytes. Store goes the other way through PixelChecksum and EncodeHeader, so the offsets written
 * there and those read in CheckHeader have to change together. A successful store ends in Account,
 * which keeps the running total under m_mutex and calls Prune past the limit. The constructor
 * settles m_usable once, and Load, Has and Store give up at once without it.
 */
#include "engine/RasterCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/FileOps.h"
#include "engine/Hash64.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'A', 'Q', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr char kLayout[4] = {'R', 'G', 'B', 'A'};
constexpr size_t kFixedHeader = 52;  // up to and with the name's length
constexpr size_t kHeaderAlign = 16;
// 320 bytes: 52 + 255 rounded up to 16. Has reads this much in one go, enough for the longest name
// CheckHeader accepts.
constexpr size_t kLargestHeader =
    (kFixedHeader + RasterCache::kMaxNameLength + kHeaderAlign - 1) / kHeaderAlign * kHeaderAlign;
constexpr const char* kSuffix = ".raster";
constexpr time_t kRefreshAfter = 3600;                      // seconds: a hit older than this is touched
constexpr auto kStaleTemporary = std::chrono::minutes(10);  // a store killed half-way

// Rounds up to the next multiple of 16: a 12-byte name fills 64 bytes exactly, a 13-byte name
// takes 80. Writer and reader both use it, so they agree on where the pixels start.
size_t HeaderSize(size_t nameLength) {
  return (kFixedHeader + nameLength + kHeaderAlign - 1) / kHeaderAlign * kHeaderAlign;
}

// Shifting byte by byte fixes the order in the file whatever the machine's own byte order is;
// Get32 and Get64 undo it the same way.
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint64_t Get64(const uint8_t* p) { return static_cast<uint64_t>(Get32(p)) | static_cast<uint64_t>(Get32(p + 4)) << 32; }

std::string Size(uint32_t w, uint32_t h) { return std::to_string(w) + "x" + std::to_string(h); }

// Fills from the last digit backwards and keeps leading zeros, so the hash part of a file name is
// 16 characters long for any value.
std::string Hex(uint64_t v) {
  static const char digits[] = "0123456789abcdef";
  std::string out(16, '0');
  for (int i = 15; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = digits[v & 0xf];
  return out;
}

bool IsTemporary(const std::string& name) { return name.find(AtomicFile::kTempInfix) != std::string::npos; }
// The length test comes first so that the subtraction can't wrap; a file called just ".raster" is
// not an entry.
bool IsEntry(const std::string& name) {
  return name.size() > std::strlen(kSuffix) &&
         name.compare(name.size() - std::strlen(kSuffix), std::string::npos, kSuffix) == 0;
}
}  // namespace

// ---------------------------------------------------------------- pixels

RasterPixels::RasterPixels(RasterPixels&& other) noexcept
    : m_map(other.m_map),
      m_mapSize(other.m_mapSize),
      m_offset(other.m_offset),
      m_width(other.m_width),
      m_height(other.m_height) {
  // A null m_map marks the moved-from object, whose destructor then leaves the mapping to its new
  // owner.
  other.m_map = nullptr;
}

RasterPixels& RasterPixels::operator=(RasterPixels&& other) noexcept {
  // Without this test a self-assignment would unmap the very pages it goes on to keep.
  if (this != &other) {
    if (m_map) ::munmap(m_map, m_mapSize);
    m_map = other.m_map;
    m_mapSize = other.m_mapSize;
    m_offset = other.m_offset;
    m_width = other.m_width;
    m_height = other.m_height;
    other.m_map = nullptr;
  }
  return *this;
}

RasterPixels::~RasterPixels() {
  if (m_map) ::munmap(m_map, m_mapSize);
}

// ---------------------------------------------------------------- format

std::string RasterCache::EncodeHeader(const RasterKey& key, int width, int height, uint64_t checksum) {
  // The fields up to the name add up to kFixedHeader: 8 magic, 4 version, 4 layout, 16 for the two
  // sizes, 16 for the two hashes, 4 for the name's length.
  std::string h(kMagic, sizeof kMagic);
  Put32(h, kVersion);
  h.append(kLayout, sizeof kLayout);
  Put32(h, static_cast<uint32_t>(width));
  Put32(h, static_cast<uint32_t>(height));
  Put32(h, static_cast<uint32_t>(key.width));
  Put32(h, static_cast<uint32_t>(key.height));
  Put64(h, key.contentHash);
  Put64(h, checksum);
  Put32(h, static_cast<uint32_t>(key.picture.size()));
  h += key.picture;
  h.resize(HeaderSize(key.picture.size()), '\0');
  return h;
}

uint64_t RasterCache::PixelChecksum(const uint8_t* pixels, int width, int height) {
  // The seed holds the shape, width in the high half and height in the low: 2x8 and 4x4 pixels
  // have equally many bytes but start from different seeds.
  const uint64_t seed = static_cast<uint64_t>(static_cast<uint32_t>(width)) << 32 | static_cast<uint32_t>(height);
  return Hash64(pixels, static_cast<size_t>(width) * static_cast<size_t>(height) * 4, seed);
}

// Returns the first mismatch as text. `available` is what may be read from d, `size` the length of
// the whole file: Check passes the same number for both, Has the bytes it read and the length from
// fstat. The width, height and pixelOffset are set only on success, the checksum as soon as it is
// read.
std::string RasterCache::CheckHeader(const uint8_t* d, size_t available, size_t size, const RasterKey& key, int& width,
                                     int& height, size_t& pixelOffset, uint64_t& checksum) {
  if (size < kFixedHeader || available < kFixedHeader)
    return std::to_string(size) + " bytes: shorter than an entry's header";
  if (std::memcmp(d, kMagic, sizeof kMagic) != 0) return "not a raster cache entry";
  if (uint32_t v = Get32(d + 8); v != kVersion)
    return "format version " + std::to_string(v) + ", not " + std::to_string(kVersion);
  if (std::memcmp(d + 12, kLayout, sizeof kLayout) != 0) return "pixels not in the RGBA layout";
  const uint32_t w = Get32(d + 16), h = Get32(d + 20);
  const uint32_t askedW = Get32(d + 24), askedH = Get32(d + 28);
  const uint64_t content = Get64(d + 32);
  checksum = Get64(d + 40);
  const uint32_t nameLength = Get32(d + 48);
  // Has to come before the name is touched: it bounds headerSize, which is then compared with both
  // lengths before any byte past the fixed part is read.
  if (nameLength > kMaxNameLength) return "a picture name of " + std::to_string(nameLength) + " bytes";
  const size_t headerSize = HeaderSize(nameLength);
  if (size < headerSize || available < headerSize)
    return std::to_string(size) + " bytes: shorter than an entry's header";
  const std::string_view name(reinterpret_cast<const char*>(d + kFixedHeader), nameLength);
  // EntryPath can give two pictures the same file: "a.b" and "a_b" both become "a_b". The full
  // name in the header tells them apart.
  if (name != key.picture) return "holds the picture \"" + std::string(name) + "\", not \"" + key.picture + "\"";
  for (size_t i = kFixedHeader + nameLength; i < headerSize; ++i)
    if (d[i] != 0) return "header padding not zero";
  if (askedW != static_cast<uint32_t>(key.width) || askedH != static_cast<uint32_t>(key.height))
    return "made for " + Size(askedW, askedH) + " pixels, not " +
           Size(static_cast<uint32_t>(key.width), static_cast<uint32_t>(key.height));
  if (content != key.contentHash) return "made from other SVG content";
  // With both sides within 16384 the pixels take at most 1 GiB, so the product below can't
  // overflow and the casts to int keep their value.
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return "a pixel size of " + Size(w, h);
  // The length must match exactly, so a file cut short or with bytes left over is refused. A
  // 10-byte name and 100x50 pixels make 64 + 20000 = 20064 bytes.
  const size_t expected = headerSize + static_cast<size_t>(w) * h * 4;
  if (size != expected)
    return std::to_string(size) + " bytes, not the " + std::to_string(expected) + " of " + Size(w, h) + " pixels";
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  pixelOffset = headerSize;
  return {};
}

std::string RasterCache::Check(const uint8_t* data, size_t size, const RasterKey& key, int& width, int& height,
                               size_t& pixelOffset) {
  uint64_t checksum = 0;
  // The header must pass first: only then are the offset and size set and known to lie within the
  // data that the checksum reads.
  std::string why = CheckHeader(data, size, size, key, width, height, pixelOffset, checksum);
  if (why.empty() && PixelChecksum(data + pixelOffset, width, height) != checksum)
    why = "pixels do not match their checksum";
  return why;
}

// ---------------------------------------------------------------- the folder

RasterCache::RasterCache(const std::string& folder, uint64_t limitBytes) : m_folder(folder), m_limit(limitBytes) {
  const char* const goingOn = "; pictures are rasterised at every launch";
  if (folder.empty()) {
    Log::Warn(std::string("raster cache: no folder (neither XDG_CACHE_HOME nor HOME is set)") + goingOn);
    return;
  }
  std::error_code made, isDir;
  fs::create_directories(folder, made);
  std::string why;
  // What counts is whether the folder is there now; an error from creating it serves only as the
  // reason in the log.
  if (!fs::is_directory(folder, isDir))
    why = made ? made.message() : isDir ? isDir.message() : "not a folder";
  else if (::access(folder.c_str(), W_OK | X_OK) != 0)
    why = std::string("not writable: ") + std::strerror(errno);
  if (!why.empty()) {
    Log::Warn("raster cache: cannot use " + folder + " (" + why + ")" + goingOn);
    return;
  }
  m_usable = true;
}

// Replacing every other character, slashes and dots included, keeps the entry directly inside the
// folder. "ui/star" at 64x32 becomes "ui_star-64x32-", the 16 hash digits and ".raster".
std::string RasterCache::EntryPath(const RasterKey& key) const {
  std::string name = key.picture;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') c = '_';
  return m_folder + "/" + name + "-" + Size(static_cast<uint32_t>(key.width), static_cast<uint32_t>(key.height)) + "-" +
         Hex(key.contentHash) + kSuffix;
}

std::optional<RasterPixels> RasterCache::Load(const RasterKey& key) {
  if (!m_usable) return std::nullopt;
  const std::string path = EntryPath(key);
  // O_NONBLOCK keeps a FIFO of this name from hanging the open until a writer comes; the S_ISREG
  // test below then refuses it. O_NOFOLLOW makes the open fail on a symbolic link.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // A file that isn't there is an ordinary miss: not logged and not counted in m_refused.
  if (fd < 0 && errno == ENOENT) return std::nullopt;
  std::string why;
  void* map = MAP_FAILED;
  size_t size = 0;
  int width = 0, height = 0;
  size_t offset = 0;
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    why = std::string("cannot open (") + std::strerror(errno) + ")";
  } else if (!S_ISREG(st.st_mode)) {
    why = "not a regular file";
  } else if (st.st_size < static_cast<off_t>(kFixedHeader)) {
    why = std::to_string(st.st_size) + " bytes: shorter than an entry's header";
  } else {
    size = static_cast<size_t>(st.st_size);
    // Mapped, not read: no fresh buffer to fault in, so a full-screen entry
    // checks in a third of a millisecond. Private and writable, so whatever
    // the uploader does with the pixels stays in this process.
    map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0);
    if (map == MAP_FAILED)
      why = std::string("cannot map (") + std::strerror(errno) + ")";
    else
      why = Check(static_cast<const uint8_t*>(map), size, key, width, height, offset);
  }
  // Prune removes by modification time, so this moves the entry to the young end. It needs the
  // open descriptor, hence its place before the close; the mapping itself outlives the descriptor.
  if (why.empty() && st.st_mtime + kRefreshAfter < std::time(nullptr)) ::futimens(fd, nullptr);  // still in use
  if (fd >= 0) ::close(fd);
  if (!why.empty()) {
    // An entry can be refused after it was mapped, and no RasterPixels owns the mapping yet.
    if (map != MAP_FAILED) ::munmap(map, size);
    ++m_refused;
    Log::Warn("raster cache: " + path + ": " + why + "; rasterising the picture again");
    return std::nullopt;
  }
  ++m_hits;
  // Ownership of the mapping passes to the result, whose destructor unmaps it.
  return RasterPixels(map, size, offset, width, height);
}

// Stays silent: it logs nothing, counts no hit or refusal and leaves the file's time alone. The
// two output pointers are written only when it returns true.
bool RasterCache::Has(const RasterKey& key, int* pixelWidth, int* pixelHeight) const {
  if (!m_usable) return false;
  const int fd = ::open(EntryPath(key).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  uint8_t header[kLargestHeader];
  ssize_t got = -1;
  // A small file gives fewer bytes than asked for; `got` goes on as `available`, so the unfilled
  // rest of the buffer is never looked at.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) got = ::pread(fd, header, sizeof header, 0);
  ::close(fd);
  if (got < 0) return false;
  int width = 0, height = 0;
  size_t offset = 0;
  uint64_t checksum = 0;
  if (!CheckHeader(header, static_cast<size_t>(got), static_cast<size_t>(st.st_size), key, width, height, offset,
                   checksum)
           .empty())
    return false;
  if (pixelWidth) *pixelWidth = width;
  if (pixelHeight) *pixelHeight = height;
  return true;
}

bool RasterCache::Store(const RasterKey& key, int width, int height, const uint8_t* pixels, size_t pitch) {
  if (!m_usable) return false;
  const std::string path = EntryPath(key);
  std::string why;
  bool ok = false;
  // The same bounds as in CheckHeader, tested before the byte count is worked out, so that Load
  // won't turn down for its size what was written here.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    why = "a pixel size of " + Size(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  } else if (key.picture.empty() || key.picture.size() > kMaxNameLength) {
    why = "a picture name of " + std::to_string(key.picture.size()) + " bytes";
  } else {
    const size_t row = static_cast<size_t>(width) * 4, bytes = row * static_cast<size_t>(height);
    std::string packed;
    const uint8_t* data = pixels;
    // The format has no row padding. At width 100 a row is 400 bytes, so a pitch of 416 means
    // dropping 16 bytes a row; with equal values the caller's pixels are used without a copy.
    if (pitch != row) {
      packed.resize(bytes);
      for (size_t y = 0; y < static_cast<size_t>(height); ++y)
        std::memcpy(packed.data() + y * row, pixels + y * pitch, row);
      data = reinterpret_cast<const uint8_t*>(packed.data());
    }
    const std::string header = EncodeHeader(key, width, height, PixelChecksum(data, width, height));
    ok = AtomicFile::Replace(FileOps::System(), path,
                             {header, std::string_view(reinterpret_cast<const char*>(data), bytes)}, false, why);
    if (ok) Account(header.size() + bytes);
  }
  // exchange returns the old value, so only one of several failing threads logs. Testing ok first
  // keeps a successful store from using up the warning.
  if (!ok && !m_warnedWrite.exchange(true))
    Log::Warn("raster cache: cannot write " + path + " (" + why + "); further failures are not logged");
  return ok;
}

// Holds the lock through Prune too, which relies on it for m_total. Later stores just add their
// size, also when they replace an entry, so the total is an estimate until Prune measures the
// folder again.
void RasterCache::Account(uint64_t bytes) {
  std::lock_guard lock(m_mutex);
  if (m_scanned) {
    m_total += bytes;
  } else {
    // The first store of the session measures the folder (the new entry with it).
    m_scanned = true;
    m_total = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(m_folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
      std::error_code e;
      if (IsEntry(it->path().filename().string()) && it->is_regular_file(e)) m_total += it->file_size(e);
    }
  }
  if (m_total > m_limit) Prune();
}

// Called from Account with m_mutex held. Lists the folder afresh, clears out old temporaries, then
// removes entries from the oldest on.
void RasterCache::Prune() {
  struct Found {
    fs::file_time_type time;
    uint64_t size;
    fs::path path;
  };
  std::vector<Found> entries;
  const auto staleBefore = fs::file_time_type::clock::now() - kStaleTemporary;
  std::error_code ec;
  for (auto it = fs::directory_iterator(m_folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e;
    const std::string name = it->path().filename().string();
    if (!it->is_regular_file(e)) continue;
    const auto time = it->last_write_time(e);
    if (e) continue;
    // A younger temporary may belong to a store that is still writing, so it is left alone.
    if (IsTemporary(name) && time < staleBefore)
      ::unlink(it->path().c_str());  // a store killed half-way
    else if (IsEntry(name))
      entries.push_back({time, it->file_size(e), it->path()});
  }
  std::sort(entries.begin(), entries.end(), [](const Found& a, const Found& b) { return a.time < b.time; });
  m_total = 0;
  for (const Found& f : entries) m_total += f.size;
  // Going below the limit leaves room before the next scan: 64 MiB gives a target of 48 MiB, so
  // about 16 MiB can be stored in between.
  const uint64_t target = m_limit / 4 * 3;
  int removed = 0;
  uint64_t freed = 0;
  for (const Found& f : entries) {
    if (m_total <= target) break;
    // An entry that can't be removed stays in the total, and the loop makes up for it with the
    // next oldest.
    if (::unlink(f.path.c_str()) != 0) continue;
    m_total -= f.size;
    freed += f.size;
    ++removed;
  }
  Log::Info("raster cache: removed the " + std::to_string(removed) + " oldest entries (" + std::to_string(freed) +
            " bytes) to stay under " + std::to_string(m_limit) + " bytes");
}
