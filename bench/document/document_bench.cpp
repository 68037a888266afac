// Storing and loading annotation documents of mixed kinds, in memory and on disk, and the
// list search over them, each beside a plain loop over the same bytes: the walk reads the
// list block's counts, tags, strings and records without making objects, the search scans
// the stored bytes for the text.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/document/documents.h"
#include "document/doc.h"
#include "document/list.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

namespace {

using uao::bench::Bytes;
using uao::bench::Fill;
using uao::bench::Store;

// One document per size, made once.
const Bytes& FileOf(int count) {
  // The returned reference lasts until a call with a new count, which may move the stored
  // elements; each benchmark here asks for one count only.
  static std::vector<std::pair<int, Bytes>> made;
  for (const auto& [n, bytes] : made) {
    if (n == count) return bytes;
  }
  CUAODoc doc;
  Fill(doc.lstRir, count);
  made.emplace_back(count, Store(doc));
  return made.back().second;
}

// Benchmark programs may run side by side, so the files carry the process id.
std::string TempPath(const std::string& name) {
  // With process id 42, "1000.rir" becomes "uao_bench_document_42_1000.rir" in the temporary
  // directory.
  return (std::filesystem::temp_directory_path() / ("uao_bench_document_" + std::to_string(getpid()) + "_" + name))
      .string();
}

std::string DiskFileOf(int count) {
  std::string path = TempPath(std::to_string(count) + ".rir");
  const Bytes& bytes = FileOf(count);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the path is used. The caller removes the file.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// What a plain reader keeps of an entry: its fixed fields copied out, its texts and points
// in containers of their own.
struct PlainEntry {
  int kind;
  BYTE base[28];
  std::string texts[2];
  std::vector<POINT> points;
};

// The plain loop: the list block walked by hand, each entry copied into a PlainEntry when
// `out` is given. Returns a sum of the colours so the walk cannot be left out.
class Walker {
 public:
  // Borrows both arguments, which must outlive the walker. A walker serves one Walk, since the
  // cursor is not set back.
  explicit Walker(const Bytes& bytes, std::vector<std::unique_ptr<PlainEntry>>* out = nullptr)
      : m_p(bytes.data()), m_end(bytes.data() + bytes.size()), m_out(out) {}

  uint64_t Walk() {
    uint64_t sum = 0;
    // The archive's index table, rebuilt so that class references can be resolved: index 0 is
    // reserved, and each new class and each object takes the next one. In Fill's mix the mark's
    // class gets 1 and the mark 2, the sticker's class 3 and the sticker 4, so a later sticker
    // comes with the tag 0x8003.
    std::vector<int> kinds(1, -1);
    uint64_t count = Word();
    // Counts up to 65,534 take one word; 100,000 is stored as 0xFFFF and then a 32-bit value.
    if (count == 0xFFFF) count = Dword();
    for (; count > 0; --count) {
      const WORD tag = Word();
      int kind = -1;
      if (tag == 0xFFFF) {
        Skip(2);
        const WORD length = Word();
        kind = KindOf(std::string_view(reinterpret_cast<const char*>(Take(length)), length));
        kinds.push_back(kind);
      } else {
        // 0x7FFF means that a 32-bit tag follows, with its class bit on top; otherwise the low 15
        // bits are the index, as 0x8003 gives 3.
        const DWORD index = tag == 0x7FFF ? Dword() & 0x7FFFFFFFu : tag & 0x7FFFu;
        if (index >= kinds.size()) throw std::runtime_error("bad index");
        kind = kinds[index];
      }
      // The object uses up an index too, though nothing refers to it here; without this entry the
      // classes after it would resolve to the wrong kind. The -1 marks an index that is no class.
      kinds.push_back(-1);
      if (m_out != nullptr) {
        m_out->push_back(std::make_unique<PlainEntry>());
        m_entry = m_out->back().get();
        m_entry->kind = kind;
        m_texts = 0;
      }
      sum += Record(kind);
    }
    return sum;
  }

 private:
  static int KindOf(std::string_view name) {
    // The position in this table is the kind number that Record switches on, so a new class goes
    // at the end, with a case there and a higher loop bound below.
    static const std::string_view names[] = {"CUAO",
                                             "CUAOMark",
                                             "CUAOSticker",
                                             "CUAOText",
                                             "CUAOLine",
                                             "CUAOStroke",
                                             "CUAOTextStamp",
                                             "CUAOBmpStamp",
                                             "CUAOTextHighlight",
                                             "CUAOBookMark",
                                             "CUAOBmpStampWithMask"};
    for (int i = 0; i < 11; ++i) {
      if (names[i] == name) return i;
    }
    throw std::runtime_error("bad class");
  }

  uint64_t Record(int kind) {
    if (kind == 5) {  // stroke: its points before the base record
      uint64_t points = Word();
      if (points == 0xFFFF) points = Dword();
      // Eight bytes a point. Take checks the whole run before the resize, so a count larger than
      // the data throws instead of allocating.
      const BYTE* at = Take(8 * points);
      if (m_entry != nullptr) {
        m_entry->points.resize(points);
        std::memcpy(m_entry->points.data(), at, 8 * points);
      }
    }
    const BYTE* base = Take(28);
    if (m_entry != nullptr) std::memcpy(m_entry->base, base, sizeof m_entry->base);
    DWORD color = 0;
    std::memcpy(&color, base, 4);
    // Each case has to pass exactly the bytes its kind stores after the base record, since the
    // next tag is read where the cursor stops.
    switch (kind) {
      case 2:  // sticker
        String();
        Skip(68);
        break;
      case 3:  // text
        String();
        Skip(64);
        break;
      case 4:  // line
        Skip(4);
        break;
      case 6:  // text stamp
        String();
        String();
        Skip(68);
        break;
      case 7:  // bitmap stamp
        Picture();
        String();
        String();
        break;
      case 8:  // highlight
        Skip(32);
        break;
      case 9:  // bookmark
        Skip(16);
        break;
      case 10:  // masked stamp
        Picture();
        String();
        String();
        Picture();
        break;
      default:
        break;
    }
    return color;
  }

  void Picture() {
    // A zero here means no picture and nothing more; otherwise a 32-bit size follows, then that
    // many bytes.
    if (Dword() != 0) Skip(Dword());
  }
  void String() {
    size_t length = *Take(1);
    // "note 7" is stored as the byte 6 and six characters; 0xFF as the first byte means that the
    // length is in the next word.
    if (length == 0xFF) length = Word();
    const auto* at = reinterpret_cast<const char*>(Take(length));
    if (m_entry != nullptr && m_texts < 2) m_entry->texts[m_texts++].assign(at, length);
  }
  // Reads and skips alike pass through here, so this one check keeps the whole walk inside the
  // buffer. It compares sizes rather than pointers, as m_p + n might lie beyond the end.
  const BYTE* Take(size_t n) {
    if (static_cast<size_t>(m_end - m_p) < n) throw std::runtime_error("short");
    const BYTE* at = m_p;
    m_p += n;
    return at;
  }
  void Skip(size_t n) { Take(n); }
  WORD Word() {
    WORD v = 0;
    std::memcpy(&v, Take(2), 2);
    return v;
  }
  DWORD Dword() {
    DWORD v = 0;
    std::memcpy(&v, Take(4), 4);
    return v;
  }

  const BYTE* m_p;
  const BYTE* m_end;
  std::vector<std::unique_ptr<PlainEntry>>* m_out;
  PlainEntry* m_entry = nullptr;
  int m_texts = 0;
};

constexpr int kSizes[] = {1000, 10000, 100000, 1000000};

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : kSizes) b->Arg(n);
  b->Complexity(benchmark::oN);
  b->Unit(benchmark::kMicrosecond);
}

void BM_StoreMemory(benchmark::State& state) {
  CUAODoc doc;
  Fill(doc.lstRir, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CMemFile file(64 * 1024);
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    benchmark::DoNotOptimize(file.GetLength());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileOf(static_cast<int>(state.range(0))).size()));
}
BENCHMARK(BM_StoreMemory)->Apply(Sizes);

void BM_LoadMemory(benchmark::State& state) {
  // A copy, because the memory file takes a writable buffer and FileOf returns a const one.
  Bytes bytes = FileOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto doc = std::make_unique<CUAODoc>();
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    doc->Serialize(ar);
    ar.Close();
    benchmark::DoNotOptimize(doc->lstRir.GetCount());
    // Freeing the annotations is not part of loading, so the clock stops for it; doc is on the
    // heap so that it can be released at this point.
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadMemory)->Apply(Sizes);

void BM_WalkMemory(benchmark::State& state) {
  const Bytes& bytes = FileOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(Walker(bytes).Walk());
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_WalkMemory)->Apply(Sizes);

void BM_DecodeMemory(benchmark::State& state) {
  const Bytes& bytes = FileOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::unique_ptr<PlainEntry>> entries;
    benchmark::DoNotOptimize(Walker(bytes, &entries).Walk());
    state.PauseTiming();
    // The entries are freed with the clock stopped, as the document is in BM_LoadMemory, so
    // neither time includes it.
    entries.clear();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeMemory)->Apply(Sizes);

void BM_StoreDisk(benchmark::State& state) {
  CUAODoc doc;
  Fill(doc.lstRir, static_cast<int>(state.range(0)));
  const std::string path = TempPath("store.rir");
  for (auto _ : state) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    // The archive goes first: Close flushes its last bytes into the file, which must still be
    // open.
    ar.Close();
    file.Close();
  }
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StoreDisk)->Apply(Sizes);

void BM_LoadDisk(benchmark::State& state) {
  const std::string path = DiskFileOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto doc = std::make_unique<CUAODoc>();
    CFile file(path.c_str(), CFile::modeRead);
    doc->Load(file);
    benchmark::DoNotOptimize(doc->lstRir.GetCount());
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadDisk)->Apply(Sizes);

// The file read once into a buffer of its size, then walked.
void BM_WalkDisk(benchmark::State& state) {
  const std::string path = DiskFileOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    // The size comes from the position at the end, so one fread fetches the file; the vector's
    // zeroing of the buffer is timed too.
    Bytes bytes(static_cast<size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) state.SkipWithError("short read");
    std::fclose(f);
    benchmark::DoNotOptimize(Walker(bytes).Walk());
  }
  std::remove(path.c_str());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WalkDisk)->Apply(Sizes);

// A text no annotation holds, so every one is asked.
constexpr const char* kAbsent = "no such note";

void BM_ListFind(benchmark::State& state) {
  CUAOList list;
  Fill(list, static_cast<int>(state.range(0)));
  const int bMatchCase = static_cast<int>(state.range(1));
  for (auto _ : state) benchmark::DoNotOptimize(list.Find(kAbsent, bMatchCase));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListFind)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 0}})
    ->ArgNames({"n", "bMatchCase"})
    ->Unit(benchmark::kMicrosecond);

// Where the text first occurs in the bytes: the first byte found with memchr and the rest
// compared, or, folding case, the first byte looked for in both cases and every byte compared
// through a table of upper-case letters.
size_t Scan(const Bytes& bytes, std::string_view text, bool matchCase) {
  if (matchCase) {
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return all.find(text);
  }
  static const auto kUpper = [] {
    std::array<BYTE, 256> table{};
    for (int c = 0; c < 256; ++c) table[static_cast<size_t>(c)] = static_cast<BYTE>(std::toupper(c));
    return table;
  }();
  const BYTE first = kUpper[static_cast<BYTE>(text[0])];
  // The last start that leaves room for the text: 100 bytes and a 12-character text give 88, which
  // the loop includes. The text must be neither empty nor longer than the bytes, as text[0] is
  // read above and this subtraction is unsigned.
  const size_t last = bytes.size() - text.size();
  for (size_t i = 0; i <= last; ++i) {
    if (kUpper[bytes[i]] != first) continue;
    // kAbsent shares "no" with the "note" texts, so each of those is a candidate that is given up
    // at k = 2, where a space meets a T.
    size_t k = 1;
    while (k < text.size() && kUpper[bytes[i + k]] == kUpper[static_cast<BYTE>(text[k])]) ++k;
    if (k == text.size()) return i;
  }
  return std::string_view::npos;
}

void BM_ScanFind(benchmark::State& state) {
  const Bytes& bytes = FileOf(static_cast<int>(state.range(0)));
  const bool matchCase = state.range(1) != 0;
  for (auto _ : state) benchmark::DoNotOptimize(Scan(bytes, kAbsent, matchCase));
  state.SetComplexityN(state.range(0));
}
// Same sizes and flags as BM_ListFind, so the results pair up line by line.
BENCHMARK(BM_ScanFind)
    ->ArgsProduct({{1000, 10000, 100000}, {1, 0}})
    ->ArgNames({"n", "bMatchCase"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
