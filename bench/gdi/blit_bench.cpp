// Blits between two pages of one depth: SRCCOPY and SRCAND at 1:1, StretchBlt to twice and
// half the size; beside memcpy and pixman (copies, a masked composite, nearest scaling).
#include <cstring>

#include "bench/gdi/page.h"

namespace uao::gdi::bench {
namespace {

void Blt(benchmark::State& state, DWORD rop) {
  const int bpp = static_cast<int>(state.range(0));
  const Area a = AreaOf(state);
  Page page(bpp), source(bpp);
  for (auto _ : state) {
    BitBlt(page.Hdc(), a.x, a.y, a.w, a.h, source.Hdc(), a.x, a.y, rop);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * AreaBytes(a, bpp));
}

void BM_BitBltCopy(benchmark::State& state) { Blt(state, SRCCOPY); }
BENCHMARK(BM_BitBltCopy)->Apply([](auto* b) { DepthsAndAreas(b, {8, 24, 32}); });

void BM_BitBltAnd(benchmark::State& state) { Blt(state, SRCAND); }
BENCHMARK(BM_BitBltAnd)->Apply([](auto* b) { DepthsAndAreas(b, {8, 24, 32}); });

// The limit of blits and of inversions, which read every byte they write: memcpy from a
// second page, one call over the whole block where the rows follow each other.
void BM_Memcpy(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(0));
  const Area a = AreaOf(state);
  Page page(bpp), source(bpp);
  const size_t offset = static_cast<size_t>(a.x) * bpp / 8, bytes = static_cast<size_t>(a.w) * bpp / 8;
  uint8_t* block = WholeRows(page, a, bpp);
  const uint8_t* from = WholeRows(source, a, bpp);
  for (auto _ : state) {
    if (block != nullptr) {
      std::memcpy(block, from, bytes * static_cast<size_t>(a.h));
    } else {
      for (int y = a.y; y < a.y + a.h; ++y) std::memcpy(page.Row(y) + offset, source.Row(y) + offset, bytes);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * AreaBytes(a, bpp));
}
BENCHMARK(BM_Memcpy)->Apply([](auto* b) { DepthsAndAreas(b, {8, 24, 32}); });

// pixman_blt has only 16- and 32-bit paths; at 8 and 24 bits the copy goes through pixman's
// compositor.
void BM_PixmanCopy(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(0));
  const Area a = AreaOf(state);
  Page page(bpp), source(bpp);
  auto* dst = reinterpret_cast<uint32_t*>(page.Pixels().Bits());
  auto* src = reinterpret_cast<uint32_t*>(source.Pixels().Bits());
  for (auto _ : state) {
    if (bpp != 32) {
      pixman_image_composite32(PIXMAN_OP_SRC, source.Pixman(), nullptr, page.Pixman(), a.x, a.y, 0, 0, a.x, a.y, a.w,
                               a.h);
    } else {
      pixman_blt(src, dst, source.Stride() / 4, page.Stride() / 4, bpp, bpp, a.x, a.y, a.x, a.y, a.w, a.h);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * AreaBytes(a, bpp));
}
BENCHMARK(BM_PixmanCopy)->Apply([](auto* b) { DepthsAndAreas(b, {8, 24, 32}); });

// A page drawn over another through an 8-bit mask, pixman's masked composite: the work a mask
// burn does, with one more page read than SRCAND.
void BM_PixmanMaskedComposite(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(0));
  const Area a = AreaOf(state);
  Page page(bpp), source(bpp), mask(8);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, source.Pixman(), mask.Pixman(), page.Pixman(), a.x, a.y, a.x, a.y, a.x,
                             a.y, a.w, a.h);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * AreaBytes(a, bpp));
}
BENCHMARK(BM_PixmanMaskedComposite)->Apply([](auto* b) { DepthsAndAreas(b, {24, 32}); });

// Scale: 2 doubles a source of half the area's size, 0.5 halves one of twice its size (the
// page case halves the page into its top-left quarter). Bytes are those written.
struct Stretch {
  Area dst, src;
};
Stretch StretchOf(const benchmark::State& state) {
  const bool twice = state.range(2) == 2;
  if (state.range(1) == 0)
    return twice ? Stretch{kPage, {0, 0, kPageWidth / 2, kPageHeight / 2}}
                 : Stretch{{0, 0, kPageWidth / 2, kPageHeight / 2}, kPage};
  return twice ? Stretch{kRect, {kRect.x, kRect.y, kRect.w / 2, kRect.h / 2}}
               : Stretch{kRect, {kRect.x, kRect.y, kRect.w * 2, kRect.h * 2}};
}

void StretchArgs(benchmark::internal::Benchmark* b) {
  b->ArgNames({"bpp", "rect", "scale"});
  for (int bpp : {24, 32})
    for (int area = 0; area < 2; ++area)
      for (int scale : {2, 0}) b->Args({bpp, area, scale});
}

void Stretched(benchmark::State& state, int mode) {
  const int bpp = static_cast<int>(state.range(0));
  const Stretch s = StretchOf(state);
  Page page(bpp), source(bpp);
  SetStretchBltMode(page.Hdc(), mode);
  for (auto _ : state) {
    StretchBlt(page.Hdc(), s.dst.x, s.dst.y, s.dst.w, s.dst.h, source.Hdc(), s.src.x, s.src.y, s.src.w, s.src.h,
               SRCCOPY);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * AreaBytes(s.dst, bpp));
}

void BM_StretchBlt(benchmark::State& state) { Stretched(state, COLORONCOLOR); }
BENCHMARK(BM_StretchBlt)->Apply(StretchArgs);

// The default stretch mode: shrinking ANDs the pixels that fall together.
void BM_StretchBltBlackOnWhite(benchmark::State& state) { Stretched(state, BLACKONWHITE); }
BENCHMARK(BM_StretchBltBlackOnWhite)->Apply(StretchArgs);

void BM_PixmanScaleNearest(benchmark::State& state) {
  const int bpp = static_cast<int>(state.range(0));
  const Stretch s = StretchOf(state);
  Page page(bpp), source(bpp);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_int_to_fixed(s.src.w) / s.dst.w, pixman_int_to_fixed(s.src.h) / s.dst.h);
  pixman_image_set_transform(source.Pixman(), &t);
  pixman_image_set_filter(source.Pixman(), PIXMAN_FILTER_NEAREST, nullptr, 0);
  // The source origin in destination units, so that the transform lands on s.src.
  const int sx = s.src.x * s.dst.w / s.src.w, sy = s.src.y * s.dst.h / s.src.h;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, source.Pixman(), nullptr, page.Pixman(), sx, sy, 0, 0, s.dst.x, s.dst.y,
                             s.dst.w, s.dst.h);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * AreaBytes(s.dst, bpp));
}
BENCHMARK(BM_PixmanScaleNearest)->Apply(StretchArgs);

}  // namespace
}  // namespace uao::gdi::bench
