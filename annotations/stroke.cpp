/*
 * Stores a freehand stroke as a growable array of points and moves, compares and archives it.
 * CPointArray owns one malloc block, with m_nSize points in use out of m_nMaxSize allocated;
 * SetSize does the resizing for Add, loading and assignment. Loading checks the stored count
 * before allocating, then reads the points in chunks.
 */
#include "annotations/stroke.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "annotations/record.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"

using uao::annotations::Family;

namespace {

static_assert(sizeof(CPoint) == 8, "points are stored as two 32-bit ints");

// A stroke holds one point per mouse message; no real one comes near this many.
constexpr ULONGLONG kMaxStoredPoints = ULONGLONG{1} << 24;
// Up to this many points are read without asking the file for its length first: a short
// record then costs at most this much memory before it fails.
constexpr ULONGLONG kUncheckedPoints = 4096;
// Raw reads and writes take a UINT byte count.
constexpr INT_PTR kPointsPerChunk = INT_PTR{1} << 24;

}  // namespace

// free and malloc must stay paired here and in SetSize; free accepts the null block of an empty
// array.
CPointArray::~CPointArray() { std::free(m_pData); }

void CPointArray::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy) {
  // A negative nGrowBy keeps the growth step already set.
  if (nGrowBy >= 0) m_nGrowBy = nGrowBy;
  if (nNewSize < 0) AfxThrowMemoryException();
  if (nNewSize == 0) {
    std::free(m_pData);
    m_pData = nullptr;
    m_nSize = m_nMaxSize = 0;
    return;
  }
  if (nNewSize <= m_nMaxSize) {
    // Shrinking keeps the block, so old points may remain past m_nSize; they are cleared when the
    // array grows over them again.
    if (nNewSize > m_nSize) {
      std::memset(static_cast<void*>(m_pData + m_nSize), 0, static_cast<size_t>(nNewSize - m_nSize) * sizeof(CPoint));
    }
    m_nSize = nNewSize;
    return;
  }
  // Without a set step the array grows by an eighth, at least 4 and at most 1024 points. Adding to
  // an empty array gives capacity 4, the fifth point makes it 8, and a full array of 800 grows to
  // 900.
  const INT_PTR step = m_nGrowBy != 0 ? m_nGrowBy : std::clamp<INT_PTR>(m_nSize / 8, 4, 1024);
  INT_PTR capacity = m_nMaxSize > std::numeric_limits<INT_PTR>::max() - step ? nNewSize : m_nMaxSize + step;
  capacity = std::max(capacity, nNewSize);
  // Keeps the byte count passed to malloc from wrapping round to a small block.
  if (static_cast<ULONGLONG>(capacity) > std::numeric_limits<size_t>::max() / sizeof(CPoint)) {
    AfxThrowMemoryException();
  }
  auto* block = static_cast<CPoint*>(std::malloc(static_cast<size_t>(capacity) * sizeof(CPoint)));
  // Raised before the old block is touched, so the points survive a failed growth.
  if (block == nullptr) AfxThrowMemoryException();
  if (m_nSize > 0) std::memcpy(static_cast<void*>(block), m_pData, static_cast<size_t>(m_nSize) * sizeof(CPoint));
  std::memset(static_cast<void*>(block + m_nSize), 0, static_cast<size_t>(nNewSize - m_nSize) * sizeof(CPoint));
  std::free(m_pData);
  m_pData = block;
  m_nSize = nNewSize;
  m_nMaxSize = capacity;
}

INT_PTR CPointArray::Add(CPoint point) {
  const INT_PTR index = m_nSize;
  // This may move the block, so m_pData is read afterwards. Taking point by value keeps adding one
  // of the array's own elements correct.
  SetSize(index + 1);
  m_pData[index] = point;  // NOLINT(clang-analyzer-core.CallAndMessage): a positive size always has a block
  return index;
}

void CPointArray::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
    for (INT_PTR done = 0; done < m_nSize;) {
      const INT_PTR chunk = std::min(m_nSize - done, kPointsPerChunk);
      ar.Write(m_pData + done, static_cast<UINT>(chunk * static_cast<INT_PTR>(sizeof(CPoint))));
      done += chunk;
    }
    return;
  }
  const ULONGLONG count = ar.ReadCount();
  if (count > kMaxStoredPoints) AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
  // Up to 4096 points, 32768 bytes, are allocated without this check.
  if (count > kUncheckedPoints) uao::annotations::RequireBytesLeft(ar, count * sizeof(CPoint));
  SetSize(static_cast<INT_PTR>(count));
  for (INT_PTR done = 0; done < m_nSize;) {
    const INT_PTR chunk = std::min(m_nSize - done, kPointsPerChunk);
    // A short read raises here, except in a LenientRecords scope, where unread points keep what
    // SetSize left.
    uao::annotations::SerializeRaw(ar, m_pData + done, static_cast<UINT>(chunk * static_cast<INT_PTR>(sizeof(CPoint))));
    done += chunk;
  }
}

IMPLEMENT_SERIAL(CUAOStroke, CObject, Family("CUAOStroke").schema)

CUAOStroke::CUAOStroke() { iType = Family("CUAOStroke").kind; }

CUAOStroke::~CUAOStroke() = default;

CUAOStroke& CUAOStroke::operator=(CUAOStroke& src) {
  // Without this test, emptying arrPoint would also empty the source's points.
  if (&src == this) return *this;
  arrPoint.SetSize(0);
  CUAO::operator=(src);
  for (INT_PTR i = 0; i < src.arrPoint.GetSize(); ++i) arrPoint.Add(src.arrPoint[i]);
  iType = src.iType;
  return *this;
}

int CUAOStroke::operator==(CUAOStroke& other) {
  if (CUAO::operator==(other) == 0 || arrPoint.GetSize() != other.arrPoint.GetSize()) return 0;
  for (INT_PTR i = 0; i < arrPoint.GetSize(); ++i) {
    if (arrPoint[i].x != other.arrPoint[i].x || arrPoint[i].y != other.arrPoint[i].y) return 0;
  }
  return 1;
}

void CUAOStroke::AdjustPoint(CDC* /*pDC*/, CPoint offset) { AdjustPoint(offset); }

void CUAOStroke::AdjustPoint(CPoint offset) {
  // Points read from a file may lie anywhere; coordinates wrap as 32-bit values do.
  const auto add = [](LONG a, LONG b) { return static_cast<LONG>(static_cast<DWORD>(a) + static_cast<DWORD>(b)); };
  for (INT_PTR i = 0; i < arrPoint.GetSize(); ++i) {
    // For example, 2147483647 moved by 1 becomes -2147483648; adding as DWORD avoids signed
    // overflow, which is undefined.
    arrPoint[i].x = add(arrPoint[i].x, offset.x);
    arrPoint[i].y = add(arrPoint[i].y, offset.y);
  }
}

void CUAOStroke::Serialize(CArchive& ar) {
  // The points come before the base record, unlike in the sticker and the masked stamp; changing
  // the order would make stored strokes unreadable.
  arrPoint.Serialize(ar);
  CUAO::Serialize(ar);
}

int CUAOStroke::IsEmpty() { return 0; }

int CUAOStroke::AskCapability(int code) { return uao::annotations::HasCapability(Family("CUAOStroke").kind, code); }
