#include <memory>

#include "document/doc.h"
#include "document/list_block.h"
#include "platform/afx/win_app.h"
#include "platform/win/messages.h"

namespace {

// The command the host's main window receives before the first annotation is created.
constexpr WPARAM kCreatingAnnotations = 1013;

// Tells the host's main window, once bNotified has been cleared, that annotations are being
// created.
void Notify(CUAODoc& doc) {
  if (doc.bNotified != 0) return;
  doc.bNotified = 1;
  CWinThread* thread = AfxGetThread();
  CWnd* mainWnd = thread != nullptr ? thread->GetMainWnd() : nullptr;
  if (mainWnd != nullptr) mainWnd->SendMessage(WM_COMMAND, kCreatingAnnotations, 0);
}

// Makes the annotation, gives it its properties and puts it at the head of the list. When
// memory runs out nothing is added and the half-made annotation is deleted.
template <typename Kind, typename Setup>
void AddNew(CUAODoc& doc, Setup&& setup) {
  uao::document::RaisingMemoryException([&] {
    std::unique_ptr<Kind> made = setup();
    doc.lstRir.AddHead(made.get());
    static_cast<void>(made.release());
  });
  doc.bModified = 1;
}

}  // namespace

void CUAODoc::OnNewMark() {
  Notify(*this);
  AddNew<CUAOMark>(*this, [&] {
    auto mark = std::make_unique<CUAOMark>();
    mark->crColor = rirMark.crColor;
    return mark;
  });
}

void CUAODoc::OnNewSticker() {
  Notify(*this);
  AddNew<CUAOSticker>(*this, [&] {
    CString empty;
    auto sticker = std::make_unique<CUAOSticker>(empty, rirSticker.lfFont);
    sticker->crColor = rirSticker.crColor;
    sticker->crTextColor = rirSticker.crTextColor;
    return sticker;
  });
}

void CUAODoc::OnNewText() {
  Notify(*this);
  AddNew<CUAOText>(*this, [&] { return std::make_unique<CUAOText>(&rirText.lfFont, rirText.crTextColor); });
}

void CUAODoc::OnNewLine() {
  Notify(*this);
  AddNew<CUAOLine>(*this, [&] {
    auto line = std::make_unique<CUAOLine>();
    line->crColor = rirLine.crColor;
    line->iPenWidth = rirLine.iPenWidth;
    line->iArrowStyle = rirLine.iArrowStyle;
    return line;
  });
}

void CUAODoc::OnNewHighlight(SCCVWPOStag start, SCCVWPOStag end) {
  Notify(*this);
  AddNew<CUAOTextHighlight>(*this, [&] {
    auto highlight = std::make_unique<CUAOTextHighlight>();
    highlight->posStart = start;
    highlight->posEnd = end;
    return highlight;
  });
}

void CUAODoc::OnNewBookMark(SCCVWPOStag pos) {
  Notify(*this);
  AddNew<CUAOBookMark>(*this, [&] {
    auto bookmark = std::make_unique<CUAOBookMark>();
    bookmark->posStart = pos;
    return bookmark;
  });
}

void CUAODoc::OnNewStroke() {
  Notify(*this);
  AddNew<CUAOStroke>(*this, [&] {
    auto stroke = std::make_unique<CUAOStroke>();
    stroke->crColor = rirStroke.crColor;
    stroke->iPenWidth = rirStroke.iPenWidth;
    return stroke;
  });
}

void CUAODoc::OnNewRIR() {
  Notify(*this);
  if (pActiveRir == nullptr) return;
  // Exact classes: a masked stamp is no plain stamp, and a plain stamp makes nothing.
  const CRuntimeClass* chosen = pActiveRir->GetRuntimeClass();
  if (chosen == RUNTIME_CLASS(CUAOTextStamp)) {
    OnNewTextStamp();
  } else if (chosen == RUNTIME_CLASS(CUAOBmpStampWithMask)) {
    OnNewBmpStamp();
  }
}

void CUAODoc::OnNewTextStamp() {
  AddNew<CUAOTextStamp>(*this, [&] {
    auto stamp = std::make_unique<CUAOTextStamp>();
    *stamp = rirTextStamp;
    return stamp;
  });
}

void CUAODoc::OnNewBmpStamp() {
  AddNew<CUAOBmpStampWithMask>(*this, [&] {
    auto stamp = std::make_unique<CUAOBmpStampWithMask>();
    *stamp = rirBmpStampWithMask;
    return stamp;
  });
}
