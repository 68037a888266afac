// CArchive over CMemFile against hand loops that write and read the same bytes in a plain
// buffer. The hand loops are the floor: no mode checks, no refills, no index tables.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/archive.h"
#include "platform/afx/file.h"

namespace {

using Bytes = std::vector<BYTE>;

// Two ints make 8 bytes of fields against a 2-byte class reference, so what the archive does per
// object weighs heavily in the times. The default constructor has to stay, since CreateObject and
// Items both build items without arguments.
class CBenchItem : public CObject {
  DECLARE_SERIAL(CBenchItem)

 public:
  // Storing and loading must take the fields in the same order, as nothing in the bytes tells a
  // from b. The hand loops also put a first.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << a << b;
    } else {
      ar >> a >> b;
    }
  }
  int a = 0;
  int b = 0;
};

// The schema number 1 goes into the bytes with the class name, so the hand loops' second word has
// to change with it.
IMPLEMENT_SERIAL(CBenchItem, CObject, 1)

constexpr int kInts = 1'000'000;
constexpr int kStrings = 100'000;

// Writes the value's bytes in host order and moves the caller's cursor past them. There is no room
// check: the caller sizes the buffer first.
template <typename T>
void PutRaw(BYTE*& out, T value) {
  std::memcpy(out, &value, sizeof value);
  out += sizeof value;
}

// The hand loops' output: left unset, as the archive's memory file leaves its new room.
struct Buffer {
  explicit Buffer(size_t size) : bytes(new BYTE[size]) {}
  BYTE* data() { return bytes.get(); }
  std::unique_ptr<BYTE[]> bytes;
};

// Returns a zero value and leaves the cursor where it is when fewer bytes remain than T needs:
// with 3 bytes left, an int comes back as 0 and the 3 bytes stay unread.
template <typename T>
T GetRaw(const BYTE*& in, const BYTE* end) {
  T value{};
  if (end - in >= static_cast<std::ptrdiff_t>(sizeof value)) {
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
  }
  return value;
}

Bytes Store(const std::function<void(CArchive&)>& write) {
  CMemFile file(1 << 20);
  CArchive ar(&file, CArchive::store);
  write(ar);
  // Close flushes what the archive still buffers; a length taken before it could fall short.
  ar.Close();
  auto length = static_cast<size_t>(file.GetLength());
  // Detach passes the block to this function, which copies it and then releases it with free, the
  // counterpart of the file's own allocation.
  BYTE* data = file.Detach();
  Bytes out(data, data + length);
  std::free(data);
  return out;
}

std::vector<CString> Texts() {
  std::vector<CString> texts;
  texts.reserve(kStrings);
  // Gives "annotation 0" to "annotation 99999", 12 to 16 characters, so each length fits the
  // archive's one-byte form.
  for (int i = 0; i < kStrings; ++i) texts.emplace_back(("annotation " + std::to_string(i)).c_str());
  return texts;
}

// --- integers ---

void BM_ArchiveWriteInts(benchmark::State& state) {
  for (auto _ : state) {
    // File and archive are made anew in each iteration, so growing the file, here in steps of 1
    // MiB, is part of the time.
    CMemFile file(1 << 20);
    CArchive ar(&file, CArchive::store);
    for (int i = 0; i < kInts; ++i) ar << i;
    ar.Close();
    benchmark::DoNotOptimize(file.GetLength());
  }
  state.SetItemsProcessed(state.iterations() * kInts);
}

void BM_BaselineWriteInts(benchmark::State& state) {
  for (auto _ : state) {
    Buffer buffer(kInts * sizeof(int));
    BYTE* out = buffer.data();
    for (int i = 0; i < kInts; ++i) PutRaw(out, i);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kInts);
}

// The hand loop with the room tested before each value, as any writer taking one value at a
// time must: the early exit keeps the compiler from vectorising it, and the cursor stays in a
// register. This is the floor of `<<`.
void BM_BaselineWriteIntsChecked(benchmark::State& state) {
  for (auto _ : state) {
    Buffer buffer(kInts * sizeof(int));
    BYTE* out = buffer.data();
    const BYTE* end = out + kInts * sizeof(int);
    for (int i = 0; i < kInts; ++i) {
      if (end - out < static_cast<std::ptrdiff_t>(sizeof i)) break;
      PutRaw(out, i);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kInts);
}

void BM_ArchiveReadInts(benchmark::State& state) {
  Bytes bytes = Store([](CArchive& ar) {
    for (int i = 0; i < kInts; ++i) ar << i;
  });
  for (auto _ : state) {
    // The file reads straight from the vector's memory and does not own it, so bytes has to
    // outlive the file.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    // The sum of 0 to 999,999 is 499,999,500,000, too large for a 32-bit int.
    long long sum = 0;
    for (int i = 0; i < kInts; ++i) {
      int value;
      ar >> value;
      sum += value;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kInts);
}

void BM_BaselineReadInts(benchmark::State& state) {
  // All zeros will do as input, since no step of the loop depends on the values read.
  Bytes bytes(kInts * sizeof(int));
  for (auto _ : state) {
    const BYTE* in = bytes.data();
    const BYTE* end = in + bytes.size();
    long long sum = 0;
    for (int i = 0; i < kInts; ++i) sum += GetRaw<int>(in, end);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kInts);
}

// --- archive strings ---

void BM_ArchiveWriteStrings(benchmark::State& state) {
  std::vector<CString> texts = Texts();
  for (auto _ : state) {
    CMemFile file(1 << 20);
    CArchive ar(&file, CArchive::store);
    for (const CString& text : texts) ar << text;
    ar.Close();
    benchmark::DoNotOptimize(file.GetLength());
  }
  state.SetItemsProcessed(state.iterations() * kStrings);
}

void BM_BaselineWriteStrings(benchmark::State& state) {
  std::vector<CString> texts = Texts();
  size_t total = 0;
  // One length byte and the characters, without a terminator: "annotation 7" takes 13 bytes.
  for (const CString& text : texts) total += 1 + static_cast<size_t>(text.GetLength());
  for (auto _ : state) {
    Buffer buffer(total);
    BYTE* out = buffer.data();
    for (const CString& text : texts) {
      // The format's one-byte length ends at 254, and the cast would cut anything above 255; the
      // longest text here has 16 characters.
      auto length = static_cast<BYTE>(text.GetLength());
      PutRaw(out, length);
      std::memcpy(out, static_cast<LPCSTR>(text), length);
      out += length;
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * kStrings);
}

void BM_ArchiveReadStrings(benchmark::State& state) {
  std::vector<CString> texts = Texts();
  Bytes bytes = Store([&](CArchive& ar) {
    for (const CString& text : texts) ar << text;
  });
  for (auto _ : state) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    size_t total = 0;
    for (int i = 0; i < kStrings; ++i) {
      CString text;
      ar >> text;
      total += static_cast<size_t>(text.GetLength());
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kStrings);
}

void BM_BaselineReadStrings(benchmark::State& state) {
  std::vector<CString> texts = Texts();
  Bytes bytes = Store([&](CArchive& ar) {
    for (const CString& text : texts) ar << text;
  });
  for (auto _ : state) {
    const BYTE* in = bytes.data();
    const BYTE* end = in + bytes.size();
    size_t total = 0;
    for (int i = 0; i < kStrings; ++i) {
      BYTE length = GetRaw<BYTE>(in, end);
      // A length that runs past the end stops the loop before a string is built from bytes outside
      // the buffer.
      if (end - in < length) break;
      CString text(reinterpret_cast<LPCSTR>(in), length);
      in += length;
      total += static_cast<size_t>(text.GetLength());
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kStrings);
}

// --- objects ---

std::vector<CBenchItem> Items(int count) {
  // The vector is complete before anything is written. An archive recognises written objects by
  // address, so each item needs an address of its own, or it would be stored as a reference to an
  // earlier one.
  std::vector<CBenchItem> items(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    items[static_cast<size_t>(i)].a = i;
    items[static_cast<size_t>(i)].b = -i;
  }
  return items;
}

void WriteObjects(benchmark::State& state, bool sized) {
  auto count = static_cast<int>(state.range(0));
  std::vector<CBenchItem> items = Items(count);
  for (auto _ : state) {
    CMemFile file(1 << 20);
    CArchive ar(&file, CArchive::store);
    // Has to come before the first object is written, when the table is made. The count is one
    // entry for each object and one for their class.
    if (sized) ar.SetStoreParams(static_cast<UINT>(count) + 1);
    for (const CBenchItem& item : items) ar << &item;
    ar.Close();
    benchmark::DoNotOptimize(file.GetLength());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// The table of written objects grows as they come.
void BM_ArchiveWriteObjects(benchmark::State& state) { WriteObjects(state, false); }

// The table sized beforehand (SetStoreParams), as a writer of a large archive would.
void BM_ArchiveWriteObjectsSized(benchmark::State& state) { WriteObjects(state, true); }

// The same bytes: the class tag with the name before the first object, then a class
// reference and the two fields for each object.
void BM_BaselineWriteObjects(benchmark::State& state) {
  auto count = static_cast<int>(state.range(0));
  std::vector<CBenchItem> items = Items(count);
  for (auto _ : state) {
    // The class header takes 2 + 2 + 2 + 10 = 16 bytes and each object 10. The first object has no
    // class reference, so 2 bytes stay unused: 10,000 objects fill 100,014 of 100,016.
    Buffer buffer(16 + static_cast<size_t>(count) * 10);
    BYTE* out = buffer.data();
    // 0xFFFF announces a new class; its schema, name length and name follow, the name without a
    // terminator.
    PutRaw<WORD>(out, 0xFFFF);
    PutRaw<WORD>(out, 1);
    PutRaw<WORD>(out, 10);
    out = std::copy_n("CBenchItem", 10, out);
    bool first = true;
    for (const CBenchItem& item : items) {
      // The high bit marks a class reference and the rest is its index. The class took index 1,
      // ahead of the first object, so the value is the same for each later item.
      if (!first) PutRaw<WORD>(out, 0x8001);
      first = false;
      PutRaw(out, item.a);
      PutRaw(out, item.b);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// The hand loop with the two calls per object the format makes an archive do: one asks the
// object for its class, the other writes its fields. Both go through pointers the compiler
// cannot see through, as virtual GetRuntimeClass and Serialize do; this is the floor of any
// archive that calls them.
const CRuntimeClass* ClassOf(const CBenchItem& /*item*/) { return RUNTIME_CLASS(CBenchItem); }

void PutFields(const CBenchItem& item, BYTE*& out) {
  PutRaw(out, item.a);
  PutRaw(out, item.b);
}

void BM_BaselineWriteObjectsWithCalls(benchmark::State& state) {
  auto count = static_cast<int>(state.range(0));
  std::vector<CBenchItem> items = Items(count);
  const CRuntimeClass* (*classOf)(const CBenchItem&) = ClassOf;
  void (*putFields)(const CBenchItem&, BYTE*&) = PutFields;
  // Makes the compiler treat the pointers as possibly changed, so it can neither inline the calls
  // nor drop them.
  benchmark::DoNotOptimize(classOf);
  benchmark::DoNotOptimize(putFields);
  for (auto _ : state) {
    Buffer buffer(16 + static_cast<size_t>(count) * 10);
    BYTE* out = buffer.data();
    const CRuntimeClass* last = nullptr;
    for (const CBenchItem& item : items) {
      const CRuntimeClass* classRef = classOf(item);
      // With last still null the first item takes the header branch; the items share one class, so
      // the others take the reference.
      if (classRef != last) {
        PutRaw<WORD>(out, 0xFFFF);
        PutRaw<WORD>(out, 1);
        PutRaw<WORD>(out, 10);
        out = std::copy_n("CBenchItem", 10, out);
        last = classRef;
      } else {
        PutRaw<WORD>(out, 0x8001);
      }
      putFields(item, out);
    }
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_ArchiveReadObjects(benchmark::State& state) {
  auto count = static_cast<int>(state.range(0));
  std::vector<CBenchItem> items = Items(count);
  Bytes bytes = Store([&](CArchive& ar) {
    for (const CBenchItem& item : items) ar << &item;
  });
  // The slots outlive the iterations, so from the second one on each reset also deletes the object
  // of the round before, within the timed loop. The hand loop's slots do the same.
  std::vector<std::unique_ptr<CBenchItem>> loaded(static_cast<size_t>(count));
  for (auto _ : state) {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    for (auto& slot : loaded) {
      CBenchItem* item;
      ar >> item;
      // The archive creates the object on the heap and leaves it to the caller; the slot takes it
      // over.
      slot.reset(item);
    }
    benchmark::DoNotOptimize(loaded.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_BaselineReadObjects(benchmark::State& state) {
  auto count = static_cast<int>(state.range(0));
  std::vector<CBenchItem> items = Items(count);
  Bytes bytes = Store([&](CArchive& ar) {
    for (const CBenchItem& item : items) ar << &item;
  });
  std::vector<std::unique_ptr<CBenchItem>> loaded(static_cast<size_t>(count));
  for (auto _ : state) {
    // Steps over the 16-byte class header, so reading starts at the first object's fields.
    const BYTE* in = bytes.data() + 16;
    const BYTE* end = bytes.data() + bytes.size();
    bool first = true;
    for (auto& slot : loaded) {
      // Only later objects carry a reference word. Reading one for the first would consume half of
      // its a.
      if (!first && GetRaw<WORD>(in, end) != 0x8001) break;
      first = false;
      auto* item = static_cast<CBenchItem*>(RUNTIME_CLASS(CBenchItem)->CreateObject());
      item->a = GetRaw<int>(in, end);
      item->b = GetRaw<int>(in, end);
      slot.reset(item);
    }
    benchmark::DoNotOptimize(loaded.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_ArchiveWriteInts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineWriteInts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineWriteIntsChecked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveReadInts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineReadInts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveWriteStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineWriteStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveReadStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineReadStrings)->Unit(benchmark::kMillisecond);
// Above 32,766 objects, indexes no longer fit the 16-bit tags, but the class keeps index 1, so the
// hand loops' 0x8001 stays right at all three sizes.
BENCHMARK(BM_ArchiveWriteObjects)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveWriteObjectsSized)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineWriteObjects)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineWriteObjectsWithCalls)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveReadObjects)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineReadObjects)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
