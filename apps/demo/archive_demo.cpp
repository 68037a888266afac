// Round-trips a small document through the archive format and shows the bytes it wrote:
// a list of notes (two classes, so both the new-class tag and the class reference
// appear), then a version string and a flag, as annotation files are laid out.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/geometry.h"
#include "platform/afx/object.h"
#include "platform/afx/oblist.h"
#include "platform/afx/string.h"

// Run-time classes live outside the anonymous namespace: their extraction operators are
// only referenced through the registry.
class CDemoNote : public CObject {
  DECLARE_SERIAL(CDemoNote)

 public:
  // Loading needs a default constructor: the archive creates the object first, then calls
  // Serialize to fill it.
  CDemoNote() = default;
  CDemoNote(const char* text, CRect rect) : strText(text), rcPos(rect) {}

  // Both branches must move the same fields in the same order: the four raw rectangle coordinates,
  // then the string.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar.Write(&rcPos, sizeof(RECT));
      ar << strText;
    } else {
      ar.Read(&rcPos, sizeof(RECT));
      ar >> strText;
    }
  }

  CString strText;
  CRect rcPos{0, 0, 0, 0};
};

class CDemoMark : public CObject {
  DECLARE_SERIAL(CDemoMark)

 public:
  CDemoMark() = default;
  explicit CDemoMark(COLORREF colour) : crColor(colour) {}

  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar.Write(&crColor, sizeof(crColor));
    } else {
      ar.Read(&crColor, sizeof(crColor));
    }
  }

  COLORREF crColor = 0;
};

// Registers the classes by name, which is how the archive finds the one to create when it loads an
// object.
IMPLEMENT_SERIAL(CDemoNote, CObject, 4)
IMPLEMENT_SERIAL(CDemoMark, CObject, 4)

namespace {

void PrintHex(const std::vector<unsigned char>& bytes) {
  for (size_t row = 0; row < bytes.size(); row += 16) {
    std::printf("  %04zx ", row);
    std::string ascii;
    // Runs to 16 even in a short last row, so that the text column stays aligned: with 20 bytes,
    // the second row prints 4 values and 12 blanks of the same width.
    for (size_t i = row; i < row + 16; ++i) {
      if (i < bytes.size()) {
        std::printf(" %02x", bytes[i]);
        // Bytes outside printable ASCII appear as a dot.
        ascii += (bytes[i] >= 0x20 && bytes[i] < 0x7F) ? static_cast<char>(bytes[i]) : '.';
      } else {
        std::printf("   ");
      }
    }
    std::printf("  %s\n", ascii.c_str());
  }
}

// The list holds bare pointers and does not delete its objects, so they are deleted as they are
// taken out.
void DeleteAll(CObList& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

void Describe(CObList& list) {
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    // GetNext returns the current object and moves pos on, which is why the loop header has no
    // step.
    CObject* object = list.GetNext(pos);
    // Tells the classes apart by their real type; an object of another class prints nothing.
    if (auto* note = dynamic_cast<CDemoNote*>(object)) {
      std::printf("  %s \"%s\" at (%d, %d, %d, %d)\n", object->GetRuntimeClass()->m_lpszClassName,
                  static_cast<const char*>(note->strText), note->rcPos.left, note->rcPos.top, note->rcPos.right,
                  note->rcPos.bottom);
    } else if (auto* mark = dynamic_cast<CDemoMark*>(object)) {
      std::printf("  %s colour 0x%08x\n", object->GetRuntimeClass()->m_lpszClassName, mark->crColor);
    }
  }
}

}  // namespace

// Takes an optional output path as the first argument. Returns 0 on success and 2 when a
// CException is caught.
int main(int argc, char** argv) {
  const std::filesystem::path path =
      argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path() / "uao-demo.bin";
  try {
    CObList written;
    written.AddTail(new CDemoNote("First note", CRect(10, 20, 110, 60)));
    // COLORREF keeps red in the low byte, so this yellow is listed as 0x0000ffff.
    written.AddTail(new CDemoMark(RGB(255, 255, 0)));
    written.AddTail(new CDemoNote("Second note", CRect(200, 40, 320, 90)));
    {
      // The inner scope closes the file before it is opened again for reading; modeCreate empties
      // an existing one.
      CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
      CArchive ar(&file, CArchive::store);
      written.Serialize(ar);
      ar << CString("Demo file version 1");
      ar << 1;
      // Flushes the archive's buffer while the file is still open.
      ar.Close();
    }
    std::printf("wrote %s:\n", path.c_str());
    Describe(written);
    // The originals are gone before loading starts, so the second listing shows only objects
    // rebuilt from the file.
    DeleteAll(written);

    std::vector<unsigned char> bytes;
    {
      CFile file(path.c_str(), CFile::modeRead);
      // The buffer must have its full size before Read fills it through the raw pointer.
      bytes.resize(static_cast<size_t>(file.GetLength()));
      file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    }
    std::printf("%zu bytes:\n", bytes.size());
    PrintHex(bytes);

    CObList read;
    CString version;
    int flag = 0;
    {
      CFile file(path.c_str(), CFile::modeRead);
      CArchive ar(&file, CArchive::load);
      read.Serialize(ar);
      // Values come back in the order they were written: the list, the version string, then the
      // int.
      ar >> version >> flag;
    }
    std::printf("read back %d objects, \"%s\", flag %d:\n", static_cast<int>(read.GetCount()),
                static_cast<const char*>(version), flag);
    Describe(read);
    DeleteAll(read);
  } catch (const CException& e) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
    return 2;
  }
  return 0;
}
