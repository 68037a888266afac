// The fields of each annotation class's record, in record order and under its members' names.
// rir shows, prints and builds annotations through this one table, so a new kind needs only
// its row in fields.cpp.
#pragma once

#include <string_view>

#include "platform/win/types.h"

class CPointArray;
class CString;
class CUAO;

namespace uao::rir {

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;
  virtual void Int(const char* key, int& value) = 0;
  // Colours and other unsigned 32-bit values.
  virtual void Dword(const char* key, DWORD& value) = 0;
  virtual void Rect(const char* key, RECT& value) = 0;
  virtual void Text(const char* key, CString& value) = 0;
  virtual void Font(const char* key, LOGFONTA& value) = 0;
  virtual void Position(const char* key, SCCVWPOStag& value) = 0;
  virtual void Points(const char* key, CPointArray& value) = 0;
  // A packed DIB block owned by the annotation, or null.
  virtual void Picture(const char* key, HGLOBAL& value) = 0;
};

// Visits the record's fields of the annotation; fails for a class that has no row.
void VisitRecordFields(CUAO& annotation, FieldVisitor& visitor);

// A new default-constructed annotation of the class, or null for a name outside the family.
CUAO* NewAnnotation(std::string_view className);

std::string_view ClassName(const CUAO& annotation);

}  // namespace uao::rir
