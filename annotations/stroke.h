// CUAOStroke: a freehand polyline whose points are offsets from the top-left corner of rcPos,
// and CPointArray, the growable point list it keeps them in.
#pragma once

#include "annotations/base.h"
#include "platform/afx/geometry.h"
#include "platform/afx/object.h"

// A growable array of points that stores itself as a count and the points (x then y, signed
// 32-bit each). Its run-time class is CObject's.
class CPointArray : public CObject {
 public:
  CPointArray() = default;
  CPointArray(const CPointArray&) = delete;
  CPointArray& operator=(const CPointArray&) = delete;
  ~CPointArray() override;

  INT_PTR GetSize() const { return m_nSize; }
  INT_PTR GetUpperBound() const { return m_nSize - 1; }
  // The number of points the block holds.
  INT_PTR GetCapacity() const { return m_nMaxSize; }

  // Growing past the capacity takes a step of the growth step when it is non-zero, else the
  // current size divided by 8, at least 4 and at most 1024; the new capacity is the larger
  // of the size asked for and the old capacity plus the step, and new points are zero. Size
  // 0 frees the block. nGrowBy >= 0 sets the growth step first. A negative size, or one
  // beyond what can be addressed or allocated, raises CMemoryException.
  void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
  void RemoveAll() { SetSize(0); }

  // Indices must lie in [0, GetSize()).
  CPoint GetAt(INT_PTR nIndex) const { return m_pData[nIndex]; }
  CPoint& ElementAt(INT_PTR nIndex) { return m_pData[nIndex]; }
  CPoint& operator[](INT_PTR nIndex) { return m_pData[nIndex]; }
  CPoint operator[](INT_PTR nIndex) const { return m_pData[nIndex]; }
  const CPoint* GetData() const { return m_pData; }
  CPoint* GetData() { return m_pData; }
  // Appends the point; returns its index.
  INT_PTR Add(CPoint point);

  // A count, then the points. Loading checks a large count against the data left before it
  // allocates; points cut off by the end of the data raise CArchiveException::endOfFile
  // (outside a lenient-records scope).
  void Serialize(CArchive& ar) override;

 private:
  CPoint* m_pData = nullptr;
  INT_PTR m_nSize = 0;
  INT_PTR m_nMaxSize = 0;
  INT_PTR m_nGrowBy = 0;
};

class CUAOStroke : public CUAO {
  DECLARE_SERIAL(CUAOStroke)

 public:
  // Base defaults, iType 5, no points.
  CUAOStroke();
  CUAOStroke(const CUAOStroke&) = delete;
  ~CUAOStroke() override;

  // Empties the points, the base assignment, the source's points in order, then iType.
  // Assigning a stroke to itself keeps its points.
  CUAOStroke& operator=(CUAOStroke& src);
  // The base comparison, then the same points in the same order.
  int operator==(CUAOStroke& other);

  // Add the offset to every point; the device context is not used.
  void AdjustPoint(CDC* pDC, CPoint offset);
  void AdjustPoint(CPoint offset);

  // The point list (count and points), then the base record.
  void Serialize(CArchive& ar) override;
  // A stroke is never empty, even without points.
  int IsEmpty() override;
  // A CStrokeTracker on rcPos and the points; its rubber band captures the stroke.
  CUAORectTracker* MakeTracker(CWnd* pWnd) override;
  // The polyline in its pen, through the points that lie inside rcPos (right and bottom
  // exclusive); points a resize left outside are skipped.
  void Draw(CDC* pDC, Vemo* pImage) override;
  // The polyline black on white at the stored offsets, one pixel larger than the normalised
  // rcPos each way; all white without points; null beyond the mask limit.
  Vemo* DrawToMask(int iMargin, Vemo* pImage) override;
  // 1 for 1002 and 1005.
  int AskCapability(int code) override;

  CPointArray arrPoint;
};
