/*
 * Provides a line hit test, a copy of a global memory block, and a text lookup in a string file
 * kept in a process-wide cache. The hit test stays in integers, widening to 128 and then 256 bits,
 * so rounding cannot decide a borderline point. A lookup finds the file's path, stamps it with
 * size and modification time, and parses the file again when that stamp differs from the cached
 * one. One mutex guards the cached stamp and the parsed file together.
 */
#include "host_bindings/support.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>

#include "host_bindings/string_file.h"
#include "platform/win/code_page.h"
#include "platform/win/global_memory.h"

namespace {

// Exact arithmetic for the hit test: coordinate differences need 33 bits, their products 66,
// and the final comparison multiplies two such products, which needs 256 bits.
__extension__ using Int128 = __int128;
__extension__ using Uint128 = unsigned __int128;

struct Uint256 {
  Uint128 hi;
  Uint128 lo;
};

// Schoolbook multiplication on 64-bit halves. The middle sum adds three values below 2^64, so it
// cannot overflow 128 bits, and its upper half is the carry into hi.
Uint256 Multiply(Uint128 a, Uint128 b) {
  constexpr Uint128 kLow = ~uint64_t{0};
  const Uint128 a0 = a & kLow, a1 = a >> 64, b0 = b & kLow, b1 = b >> 64;
  const Uint128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const Uint128 mid = (p00 >> 64) + (p01 & kLow) + (p10 & kLow);
  return {p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64), (mid << 64) | (p00 & kLow)};
}

bool NotGreater(const Uint256& x, const Uint256& y) { return x.hi < y.hi || (x.hi == y.hi && x.lo <= y.lo); }

Uint128 Magnitude(Int128 v) { return v < 0 ? static_cast<Uint128>(-v) : static_cast<Uint128>(v); }

}  // namespace

BOOL PtInLine(RECT* line, int x, int y, int penWidth) {
  if (line == nullptr) return FALSE;
  // With T = max(penWidth / 2, 2) the test is distance² <= T², kept in integers as
  // 4 · distance² <= max(penWidth², 16).
  const Int128 width = std::max(penWidth, 0);
  // Both sides are scaled by 4 so that odd widths need no fraction: width 5 gives 25, a distance
  // of 2.5, while width 3 gives 9 and is raised to 16, a distance of 2.
  const Int128 limit = std::max<Int128>(width * width, 16);

  const Int128 dx = Int128{line->right} - line->left, dy = Int128{line->bottom} - line->top;
  const Int128 wx = Int128{x} - line->left, wy = Int128{y} - line->top;
  const Int128 along = wx * dx + wy * dy;
  const Int128 lengthSquared = dx * dx + dy * dy;

  // Beyond either end the nearest point of the segment is that end.
  if (lengthSquared == 0 || along <= 0) return 4 * (wx * wx + wy * wy) <= limit ? TRUE : FALSE;
  if (along >= lengthSquared) {
    const Int128 ex = Int128{x} - line->right, ey = Int128{y} - line->bottom;
    return 4 * (ex * ex + ey * ey) <= limit ? TRUE : FALSE;
  }
  // Between the ends the distance is |cross| / length: compare 4 · cross² <= limit · length².
  const Uint128 twiceCross = 2 * Magnitude(wx * dy - wy * dx);
  // For a line from (0, 0) to (10, 0) and pen width 1, the point (5, 2) gives twiceCross 40 and
  // 1600 <= 16 * 100, a hit; (5, 3) gives 3600, a miss.
  return NotGreater(Multiply(twiceCross, twiceCross),
                    Multiply(static_cast<Uint128>(limit), static_cast<Uint128>(lengthSquared)))
             ? TRUE
             : FALSE;
}

HGLOBAL CopyHandle(HGLOBAL block) {
  if (block == nullptr || GlobalFlags(block) == GMEM_INVALID_HANDLE) return nullptr;
  const SIZE_T size = GlobalSize(block);
  HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
  // One return serves two cases: null when the allocation failed, and the new empty block when
  // there are no bytes to copy.
  if (copy == nullptr || size == 0) return copy;
  const void* from = GlobalLock(block);
  void* to = GlobalLock(copy);
  if (from != nullptr && to != nullptr) std::memcpy(to, from, size);
  if (from != nullptr) GlobalUnlock(block);
  if (to != nullptr) GlobalUnlock(copy);
  if (from == nullptr || to == nullptr) {
    GlobalFree(copy);
    return nullptr;
  }
  return copy;
}

namespace {

// A string file larger than this is not a string file; it is treated as missing.
constexpr std::uintmax_t kMaxStringFileBytes = 4 << 20;

std::filesystem::path BesideLibrary() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&LoadStringFromFile), &info) == 0 || info.dli_fname == nullptr) return {};
  std::error_code error;
  // Symbolic links are resolved first, so the search starts from the real file: /opt/lib/libx.so
  // leads to /opt/share/uao/strings.ini.
  std::filesystem::path self = std::filesystem::canonical(info.dli_fname, error);
  if (error) return {};
  return self.parent_path().parent_path() / "share" / "uao" / "strings.ini";
}

std::filesystem::path FindStringFile() {
  const char* named = std::getenv("UAO_STRINGS");
  // A named file is returned without checking that it exists; if it is missing, the other places
  // are not tried and lookups fall back to the default text.
  if (named != nullptr && *named != '\0') return named;
  std::error_code error;
  std::filesystem::path beside = BesideLibrary();
  if (!beside.empty() && std::filesystem::is_regular_file(beside, error)) return beside;
#ifdef UAO_SOURCE_STRINGS
  return UAO_SOURCE_STRINGS;
#else
  return beside;
#endif
}

// size stays -1 when stat fails, so a file that appears or disappears changes the stamp too.
struct FileStamp {
  std::string path;
  off_t size = -1;
  timespec modified{};

  bool operator==(const FileStamp& o) const {
    return path == o.path && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

FileStamp StampOf(const std::filesystem::path& path) {
  FileStamp stamp{path.string()};
  struct stat st {};
  if (!path.empty() && ::stat(stamp.path.c_str(), &st) == 0) {
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
  }
  return stamp;
}

uao::host::StringFile Read(const FileStamp& stamp) {
  if (stamp.size < 0 || static_cast<std::uintmax_t>(stamp.size) > kMaxStringFileBytes) return {};
  std::ifstream in(stamp.path, std::ios::binary);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return uao::host::StringFile::Parse(text);
}

struct StringCache {
  std::mutex mutex;
  std::optional<FileStamp> stamp;
  uao::host::StringFile file;
};

StringCache& Cache() {
  static StringCache cache;
  return cache;
}

}  // namespace

CString LoadStringFromFile(CString section, CString key, CString defaultText) {
  const FileStamp stamp = StampOf(FindStringFile());
  std::optional<std::string> text;
  {
    StringCache& cache = Cache();
    std::lock_guard lock(cache.mutex);
    if (!cache.stamp || !(*cache.stamp == stamp)) {
      // The stamp is older than this read, so a change made in between shows up as a different
      // stamp at the next call. It is stored only after Read returns, so an exception leads to
      // another attempt.
      cache.file = Read(stamp);
      cache.stamp = stamp;
    }
    // The result may point into cache.file, which another thread can replace once the lock is
    // gone, so the text is copied here and converted after unlocking.
    if (const std::string* found = cache.file.Find(static_cast<LPCSTR>(section), static_cast<LPCSTR>(key))) {
      text = *found;
    }
  }
  if (text) {
    const std::string ansi = uao::win::Utf8ToAnsi(*text);
    return CString(ansi.data(), static_cast<int>(ansi.size()));
  }
  return defaultText.IsEmpty() ? key : defaultText;
}
