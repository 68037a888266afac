// Solid fills and inversions of the page or a rectangle at 8, 24 and 32 bits, beside memset,
// pixman and a plain XOR doing the same work on the same pixels (the memcpy limit of
// inversions is the blits' BM_Memcpy).
#include <cstring>

#include "bench/gdi/page.h"

namespace uao::gdi::bench {
namespace {

constexpr COLORREF kFill = RGB(0xC0, 0x80, 0x40);

void BM_SolidFill(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(0));
  const Area a = AreaOf(state);
  Page page(bpp);
  HBRUSH brush = CreateSolidBrush(kFill);
  HGDIOBJ old = SelectObject(page.Hdc(), brush);
  for (auto _ : state) {
    PatBlt(page.Hdc(), a.x, a.y, a.w, a.h, PATCOPY);
    benchmark::ClobberMemory();
  }
  SelectObject(page.Hdc(), old);
  DeleteObject(brush);
  state.SetBytesProcessed(state.iterations() * AreaBytes(a, bpp));
}
BENCHMARK(BM_SolidFill)->Apply([](auto* b) { DepthsAndAreas(b, {8, 24, 32}); });

void BM_PatBltInvert(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(0));
  const Area a = AreaOf(state);
  Page page(bpp);
  for (auto _ : state) {
    PatBlt(page.Hdc(), a.x, a.y, a.w, a.h, DSTINVERT);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * AreaBytes(a, bpp));
}
BENCHMARK(BM_PatBltInvert)->Apply([](auto* b) { DepthsAndAreas(b, {8, 24, 32}); });

// The limit of a fill: one memset of the whole block where the rows follow each other, else
// one of each row's bytes.
void BM_Memset(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(0));
  const Area a = AreaOf(state);
  Page page(bpp);
  const size_t offset = static_cast<size_t>(a.x) * bpp / 8, bytes = static_cast<size_t>(a.w) * bpp / 8;
  uint8_t* block = WholeRows(page, a, bpp);
  for (auto _ : state) {
    if (block != nullptr) {
      std::memset(block, 0x5A, bytes * static_cast<size_t>(a.h));
    } else {
      for (int y = a.y; y < a.y + a.h; ++y) std::memset(page.Row(y) + offset, 0x5A, bytes);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * AreaBytes(a, bpp));
}
BENCHMARK(BM_Memset)->Apply([](auto* b) { DepthsAndAreas(b, {8, 24, 32}); });

// pixman_fill has no 24-bit path; there the same fill goes through pixman's compositor.
void BM_PixmanFill(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(0));
  const Area a = AreaOf(state);
  Page page(bpp);
  const pixman_color_t color{0xC0C0, 0x8080, 0x4040, 0xFFFF};
  const pixman_rectangle16_t rect{static_cast<int16_t>(a.x), static_cast<int16_t>(a.y), static_cast<uint16_t>(a.w),
                                  static_cast<uint16_t>(a.h)};
  pixman_image_t* image = page.Pixman();
  auto* bits = reinterpret_cast<uint32_t*>(page.Pixels().Bits());
  const int stride_words = page.Stride() / 4;
  for (auto _ : state) {
    if (bpp == 24) {
      pixman_image_fill_rectangles(PIXMAN_OP_SRC, image, &color, 1, &rect);
    } else {
      pixman_fill(bits, stride_words, bpp, a.x, a.y, a.w, a.h, bpp == 8 ? 0x5A : 0x00C08040);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * AreaBytes(a, bpp));
}
BENCHMARK(BM_PixmanFill)->Apply([](auto* b) { DepthsAndAreas(b, {8, 24, 32}); });

// pixman and cairo have no bitwise operations, so the inversion's peer is the plain XOR of
// the bytes with ones in place, four 8-byte words at a time (which the compiler turns into
// vector operations), over the whole block where the rows follow each other.
uint64_t Inverted(const uint8_t* p) {
  uint64_t word = 0;
  std::memcpy(&word, p, 8);
  return ~word;
}

void XorBytes(uint8_t* bytes, size_t count) {
  size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const uint64_t a = Inverted(bytes + i), b = Inverted(bytes + i + 8), c = Inverted(bytes + i + 16),
                   d = Inverted(bytes + i + 24);
    std::memcpy(bytes + i, &a, 8);
    std::memcpy(bytes + i + 8, &b, 8);
    std::memcpy(bytes + i + 16, &c, 8);
    std::memcpy(bytes + i + 24, &d, 8);
  }
  for (; i < count; ++i) bytes[i] ^= 0xFF;
}

void BM_XorInvert(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(0));
  const Area a = AreaOf(state);
  Page page(bpp);
  const size_t offset = static_cast<size_t>(a.x) * bpp / 8, bytes = static_cast<size_t>(a.w) * bpp / 8;
  uint8_t* block = WholeRows(page, a, bpp);
  for (auto _ : state) {
    if (block != nullptr) {
      XorBytes(block, bytes * static_cast<size_t>(a.h));
    } else {
      for (int y = a.y; y < a.y + a.h; ++y) XorBytes(page.Row(y) + offset, bytes);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * AreaBytes(a, bpp));
}
BENCHMARK(BM_XorInvert)->Apply([](auto* b) { DepthsAndAreas(b, {8, 24, 32}); });

}  // namespace
}  // namespace uao::gdi::bench
