// CUAO: the base of every annotation, the family table of the annotation classes and the
// capability table.
//
// The virtual functions keep their slot order (after CObject's GetRuntimeClass, destructor,
// Serialize, AssertValid and Dump): hosts call annotations through these slots. Every
// annotation class records CObject as its base, so IsKindOf matches the exact class only.
#pragma once

#include <array>
#include <string_view>

#include "platform/afx/geometry.h"
#include "platform/afx/object.h"
#include "platform/win/types.h"

class CArchive;
class CDC;
class CUAORectTracker;
class CWnd;
class Vemo;

namespace uao::annotations {

// One row per annotation class: its run-time class name, the kind code its constructors set
// in iType (copy constructors set 0) and the schema stored with its class tag.
struct FamilyEntry {
  std::string_view className;
  int kind;
  UINT schema;
};

inline constexpr std::array<FamilyEntry, 11> kFamily = {{
    {"CUAO", 0, 4},
    {"CUAOMark", 1, 4},
    {"CUAOSticker", 2, 4},
    {"CUAOText", 3, 4},
    {"CUAOLine", 4, 4},
    {"CUAOStroke", 5, 4},
    {"CUAOTextStamp", 6, 4},
    {"CUAOBmpStamp", 7, 6},
    {"CUAOTextHighlight", 8, 4},
    {"CUAOBookMark", 9, 4},
    {"CUAOBmpStampWithMask", 10, 6},
}};

// The row of a class known at compile time; a name outside the table does not compile.
consteval const FamilyEntry& Family(std::string_view className) {
  for (const FamilyEntry& entry : kFamily) {
    if (entry.className == className) return entry;
  }
  throw "not an annotation class";
}

// The row of a class name read from outside (a class tag of a file or a memory block), or
// null. The name is compared byte for byte.
const FamilyEntry* FindFamily(std::string_view className);

// Messages the library sends the host's view window, with wParam 0: lParam the CDC* whose
// mapping from page to window coordinates the host prepares before returning, and the RECT*
// the host may fill with the area (device coordinates) a tracker must keep to.
inline constexpr UINT kPrepareDeviceContext = 0x1F59;
inline constexpr UINT kAskTrackerLimit = 0x1F5B;

// The capability codes hosts ask with AskCapability.
enum Capability : int {
  kCapabilityStickerDialog = 1001,
  kCapabilityPenWidth = 1002,
  kCapabilityFont = 1003,
  kCapabilityStickerColors = 1004,
  kCapabilityColor = 1005,
};

// 1 when the class of that kind code answers the capability code with yes, else 0.
int HasCapability(int kind, int code);

// The face name of a font description. A description read raw from a record may fill all
// 32 bytes without a terminator; the name then ends there.
std::string_view FaceName(const LOGFONTA& font);

}  // namespace uao::annotations

// Fills out with the 12-point default user-interface font (the text-bearing kinds' default).
void MakeDefaultLogFont(LOGFONTA* out);

class CUAO : public CObject {
  DECLARE_SERIAL(CUAO)

 public:
  // rcPos (-100, -100, -100, -100), iPenWidth 2, iPenStyle 0, iState 1, crColor red, iType 0,
  // bEmpty 0; crTextColor, lfFont and the positions are zero so no record carries stale memory.
  CUAO();
  // The assignment below, then iType 0.
  CUAO(CUAO& src);
  ~CUAO() override;

  // Copies iPenWidth, iPenStyle, rcPos, iState, bEmpty, crColor and crTextColor, in that order;
  // not lfFont, iType or the positions.
  CUAO& operator=(CUAO& src);
  // 1 when iPenWidth, iPenStyle, rcPos, iState, crColor and crTextColor are all equal, else 0.
  int operator==(CUAO& other);

  // The 28-byte base record: crColor, rcPos, iPenWidth, crTextColor (raw, little-endian).
  void Serialize(CArchive& ar) override;
  void AssertValid() const override;
  void Dump(CDumpContext& dc) const override;

  // Copies the rectangle unchanged (not normalised).
  virtual void SetPos(RECT* rc);
  // A rectangle tracker at rcPos in the device coordinates of the view pWnd, which the
  // caller owns: the view gets 0x1F59 with a client device context to prepare its mapping,
  // then 0x1F5B with the tracker's limit rectangle to fill. Null without a view window.
  virtual CUAORectTracker* MakeTracker(CWnd* pWnd);
  virtual void RemoveTracker(CWnd* pWnd);
  virtual void ToEdit(CDC* pDC);
  virtual int IsEmpty();
  virtual void Draw(CDC* pDC, Vemo* pImage);
  // A new image the caller owns, or null.
  virtual Vemo* DrawToMask(int iMargin, Vemo* pImage);
  virtual int Find(const char* text, int bMatchCase);
  virtual int AskCapability(int code);
  virtual CRect GetPos();

  static void SetResolution(int resolution);
  static void SetLogPixsY(int logPixsY);
  static int GetLogPixsY();

  // Process-wide, as the interface has them: every document and every thread share them, so
  // a host sets them before its threads start drawing.
  static int iResolution;
  static int iLogPixsY;

  RECT rcPos;
  int iPenWidth;
  int iPenStyle;
  int iState;
  COLORREF crColor;
  COLORREF crTextColor;
  LOGFONTA lfFont;
  int iType;
  SCCVWPOStag posStart;
  SCCVWPOStag posEnd;
  int bEmpty;
};
