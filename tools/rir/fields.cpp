/*
 * Maps each annotation class to a function that walks its record's fields, and creates annotations
 * by class name. VisitRecordFields finds the row by the object's runtime class name and hands the
 * members to the visitor one by one. The visitor gets references to the members themselves, so the
 * same walk can show an annotation or fill one. NewAnnotation is the matching factory and accepts
 * only names of the annotation family.
 */
#include "tools/rir/fields.h"

#include <array>
#include <mutex>
#include <string>

#include "annotations/base.h"
#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"
#include "tools/rir/error.h"

namespace uao::rir {
namespace {

// The four fields common to every row. posStart and posEnd are also members of CUAO, but only the
// rows that list them visit them.
void Base(CUAO& a, FieldVisitor& v) {
  v.Dword("crColor", a.crColor);
  v.Rect("rcPos", a.rcPos);
  v.Int("iPenWidth", a.iPenWidth);
  v.Dword("crTextColor", a.crTextColor);
}

// An unchecked cast, valid because a row's function runs only for an object whose runtime class
// name equals the row's.
template <typename Kind>
Kind& As(CUAO& a) {
  return static_cast<Kind&>(a);
}

struct KindRow {
  std::string_view className;
  void (*visit)(CUAO&, FieldVisitor&);
};

// One row per class of the family; each lists its record's fields in the order it stores them.
// (crTextColor, which three kinds store twice, is one field.)
const std::array<KindRow, 11> kKinds = {{
    {"CUAO", Base},
    {"CUAOMark", Base},
    {"CUAOTextHighlight",
     [](CUAO& a, FieldVisitor& v) {
       Base(a, v);
       v.Position("posStart", a.posStart);
       v.Position("posEnd", a.posEnd);
     }},
    {"CUAOBookMark",
     [](CUAO& a, FieldVisitor& v) {
       Base(a, v);
       v.Position("posStart", a.posStart);
     }},
    {"CUAOSticker",
     [](CUAO& a, FieldVisitor& v) {
       auto& k = As<CUAOSticker>(a);
       Base(a, v);
       v.Text("strText", k.strText);
       v.Font("lfFont", k.lfFont);
       v.Int("bAutoAdjust", k.bAutoAdjust);
     }},
    {"CUAOText",
     [](CUAO& a, FieldVisitor& v) {
       auto& k = As<CUAOText>(a);
       Base(a, v);
       v.Text("strText", k.strText);
       v.Font("lfFont", k.lfFont);
     }},
    {"CUAOLine",
     [](CUAO& a, FieldVisitor& v) {
       Base(a, v);
       v.Int("iArrowStyle", As<CUAOLine>(a).iArrowStyle);
     }},
    {"CUAOStroke",
     [](CUAO& a, FieldVisitor& v) {
       // The points come before the base fields here, unlike in the other rows, so Base cannot be
       // moved to a common place ahead of the row's own fields.
       v.Points("arrPoint", As<CUAOStroke>(a).arrPoint);
       Base(a, v);
     }},
    {"CUAOTextStamp",
     [](CUAO& a, FieldVisitor& v) {
       auto& k = As<CUAOTextStamp>(a);
       Base(a, v);
       v.Text("strRawText", k.strRawText);
       v.Text("strText", k.strText);
       v.Font("lfFont", k.lfFont);
       v.Dword("dwStampValue", k.dwStampValue);
     }},
    {"CUAOBmpStamp",
     [](CUAO& a, FieldVisitor& v) {
       auto& k = As<CUAOBmpStamp>(a);
       Base(a, v);
       v.Picture("hDib", k.hDib);
       v.Text("strFileName", k.strFileName);
       v.Text("strName", k.strName);
     }},
    {"CUAOBmpStampWithMask",
     [](CUAO& a, FieldVisitor& v) {
       auto& k = As<CUAOBmpStampWithMask>(a);
       Base(a, v);
       v.Picture("hImage", k.hImage);
       v.Text("strFileName", k.strFileName);
       v.Text("strName", k.strName);
       v.Picture("hMask", k.hMask);
     }},
}};

}  // namespace

std::string_view ClassName(const CUAO& annotation) { return annotation.GetRuntimeClass()->m_lpszClassName; }

// The name must match exactly; base classes are not tried. A derived class without its own row
// therefore fails and is not shown with fields missing.
void VisitRecordFields(CUAO& annotation, FieldVisitor& visitor) {
  std::string_view name = ClassName(annotation);
  for (const KindRow& row : kKinds) {
    if (row.className == name) {
      row.visit(annotation, visitor);
      return;
    }
  }
  Fail(name, "rir does not know the fields of this class");
}

// The caller owns the new object.
CUAO* NewAnnotation(std::string_view className) {
  // Asking the family first keeps out runtime classes that are not annotations, which the cast at
  // the end relies on.
  if (uao::annotations::FindFamily(className) == nullptr) return nullptr;
  // The text kinds' constructors make their default font through the graphics layer, whose
  // object table serves one thread; searches read files on several.
  static std::mutex construction;
  // Held until the function returns, so it covers the constructor run by CreateObject.
  std::lock_guard lock(construction);
  CRuntimeClass* classRef = CRuntimeClass::FromName(std::string(className).c_str());
  if (classRef == nullptr) return nullptr;
  // Every class of the family derives from CUAO.
  return static_cast<CUAO*>(classRef->CreateObject());
}

}  // namespace uao::rir
