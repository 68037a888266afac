#include "tests/annotations/record_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "annotations/record.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

namespace uao::annotations::testing {

namespace {

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument("not a hex digit");
}

size_t LoadFrom(CObject& object, const Bytes& bytes, bool lenient) {
  Bytes copy = bytes;
  CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
  {
    CArchive ar(&file, CArchive::load);
    if (lenient) {
      LenientRecords scope(ar);
      object.Serialize(ar);
    } else {
      object.Serialize(ar);
    }
    ar.Close();
  }
  return static_cast<size_t>(file.GetLength() - file.GetPosition());
}

}  // namespace

Bytes Hex(std::string_view text) {
  Bytes out;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == ' ' || text[i] == '\n') {
      ++i;
      continue;
    }
    if (i + 1 >= text.size()) throw std::invalid_argument("odd number of hex digits");
    out.push_back(static_cast<BYTE>(Digit(text[i]) * 16 + Digit(text[i + 1])));
    i += 2;
  }
  return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

Bytes Store(CObject& object) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Close();
  }
  const auto length = static_cast<size_t>(file.GetLength());
  Bytes out(length);
  file.SeekToBegin();
  file.Read(out.data(), static_cast<UINT>(length));
  return out;
}

size_t Load(CObject& object, const Bytes& bytes) { return LoadFrom(object, bytes, false); }

size_t LoadLenient(CObject& object, const Bytes& bytes) { return LoadFrom(object, bytes, true); }

void ExpectEveryCutRaisesEndOfFile(const std::function<std::unique_ptr<CObject>()>& make, const Bytes& record) {
  for (size_t size = 0; size < record.size(); ++size) {
    const std::unique_ptr<CObject> object = make();
    const Bytes cut(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size));
    try {
      Load(*object, cut);
      ADD_FAILURE() << "no exception with " << size << " of " << record.size() << " bytes";
      return;
    } catch (const CArchiveException& e) {
      if (e.m_cause != CArchiveException::endOfFile) {
        ADD_FAILURE() << "cause " << e.m_cause << " with " << size << " bytes";
        return;
      }
    }
  }
}

Bytes U32(DWORD value) {
  return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
          static_cast<BYTE>(value >> 24)};
}

Bytes ArString(std::string_view text) {
  if (text.size() >= 0xFF) throw std::invalid_argument("long strings have a longer prefix");
  Bytes out(text.size() + 1);
  out[0] = static_cast<BYTE>(text.size());
  std::memcpy(out.data() + 1, text.data(), text.size());
  return out;
}

}  // namespace uao::annotations::testing
