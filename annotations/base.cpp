/*
 * Gives the annotation classes their shared defaults, copying, comparison, 28-byte record and
 * do-nothing virtual functions, and registers the library's module while it is loaded. The stamp
 * classes call the assignment, comparison and Serialize here for the shared fields and handle
 * their own fields around those calls.
 */
#include "annotations/base.h"

#include "annotations/record.h"
#include "annotations/tracker_making.h"
#include "platform/afx/archive.h"
#include "platform/afx/extension_module.h"
#include "resources/library_resources.h"

IMPLEMENT_SERIAL(CUAO, CObject, uao::annotations::Family("CUAO").schema)

namespace {

// The library's extension module: while the library is loaded its annotation classes are
// found by name (files and memory blocks name them) and its resources are found. It lives
// with CUAO so that a static link, which keeps CUAO, keeps it too.
AFX_EXTENSION_MODULE extensionModule{};

// Ties registration to the lifetime of one static object: the constructor runs when the module's
// statics are initialised, the destructor when they are destroyed. Copying is deleted because a
// second object would terminate the extension module twice.
struct Registration {
  Registration() {
    uao::resources::RegisterLibraryResources();
    AfxInitExtensionModule(extensionModule, uao::afx::ModuleHandleFromAddress(&extensionModule));
    new CDynLinkLibrary(
        extensionModule);  // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): AfxTermExtensionModule deletes it
  }
  ~Registration() { AfxTermExtensionModule(extensionModule); }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;
};

const Registration registration;

}  // namespace

int CUAO::iResolution = 300;
int CUAO::iLogPixsY = 72;

CUAO::CUAO()
    : rcPos{-100, -100, -100, -100},
      iPenWidth(2),
      iPenStyle(0),
      iState(1),
      crColor(0x000000FF),
      crTextColor(0),
      lfFont{},
      iType(uao::annotations::Family("CUAO").kind),
      posStart{},
      posEnd{},
      bEmpty(0) {}

// Delegating first gives lfFont and the text positions defined zero values, since the assignment
// leaves them out.
CUAO::CUAO(CUAO& src) : CUAO() {
  *this = src;
  iType = 0;
}

CUAO::~CUAO() = default;

CUAO& CUAO::operator=(CUAO& src) {
  iPenWidth = src.iPenWidth;
  iPenStyle = src.iPenStyle;
  rcPos = src.rcPos;
  iState = src.iState;
  bEmpty = src.bEmpty;
  crColor = src.crColor;
  crTextColor = src.crTextColor;
  return *this;
}

// Edges are compared one by one, so (0, 0, 10, 10) and (10, 10, 0, 0) differ although they cover
// the same area. bEmpty and iType do not count.
int CUAO::operator==(CUAO& other) {
  return iPenWidth == other.iPenWidth && iPenStyle == other.iPenStyle && rcPos.left == other.rcPos.left &&
                 rcPos.top == other.rcPos.top && rcPos.right == other.rcPos.right &&
                 rcPos.bottom == other.rcPos.bottom && iState == other.iState && crColor == other.crColor &&
                 crTextColor == other.crTextColor
             ? 1
             : 0;
}

void CUAO::Serialize(CArchive& ar) {
  using uao::annotations::SerializeField;
  // The order of these calls is the stored layout: 4 + 16 + 4 + 4 bytes. Changing it makes
  // existing records unreadable. iPenStyle, iState and bEmpty are not in it, so loading leaves
  // them as they were.
  SerializeField(ar, crColor);
  SerializeField(ar, rcPos);
  SerializeField(ar, iPenWidth);
  SerializeField(ar, crTextColor);
}

void CUAO::AssertValid() const {}

void CUAO::Dump(CDumpContext& /*dc*/) const {}

void CUAO::SetPos(RECT* rc) { rcPos = *rc; }

// The empty callable is the step where other kinds adjust their rectangle or tracker; the base has
// nothing to adjust.
CUAORectTracker* CUAO::MakeTracker(CWnd* pWnd) {
  return uao::annotations::MakeTrackerFor<CUAORectTracker>(this, pWnd, uao::annotations::kResizingTrackerStyle,
                                                           [](CDC&, CUAORectTracker&) {});
}

void CUAO::RemoveTracker(CWnd* /*pWnd*/) {}

void CUAO::ToEdit(CDC* /*pDC*/) {}

int CUAO::IsEmpty() { return bEmpty; }

void CUAO::Draw(CDC* /*pDC*/, Vemo* /*pImage*/) {}

Vemo* CUAO::DrawToMask(int /*iMargin*/, Vemo* /*pImage*/) { return nullptr; }

int CUAO::Find(const char* /*text*/, int /*bMatchCase*/) { return 0; }

int CUAO::AskCapability(int /*code*/) { return 0; }

CRect CUAO::GetPos() { return CRect(rcPos); }

void CUAO::SetResolution(int resolution) { iResolution = resolution; }

void CUAO::SetLogPixsY(int logPixsY) { iLogPixsY = logPixsY; }

int CUAO::GetLogPixsY() { return iLogPixsY; }
