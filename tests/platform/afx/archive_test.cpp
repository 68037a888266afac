/*
 * Checks the byte format of the archive, and that reading undoes writing. Most tests write through
 * Store, compare the bytes with a stream spelled out by Hex, Ascii and NewClass, and read the same
 * bytes back through Load; LoadCause turns a refused stream into the cause of its exception.
 * Objects depend on order: classes and objects share one run of indices, given out from 1 as each
 * first appears, and the reader must count them exactly as the writer did. Loaded objects belong
 * to the test, which deletes each one once however many pointers lead to it.
 */
#include "platform/afx/archive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"
#include "platform/afx/oblist.h"
#include "platform/win/code_page.h"

namespace {

using Bytes = std::vector<BYTE>;

// The simplest serial object: its body is one int, so after its tag it takes exactly four bytes.
class CArPoint : public CObject {
  DECLARE_SERIAL(CArPoint)

 public:
  // The default argument also makes this the default constructor, which loading needs to create
  // the object before Serialize fills it.
  explicit CArPoint(int value = 0) : x(value) {}
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << x;
    } else {
      ar >> x;
    }
  }
  int x;
};

// Holds a pointer to another object, to show nesting and back-references.
class CArNode : public CObject {
  DECLARE_SERIAL(CArNode)

 public:
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      // Writing the pointer writes a whole object with its own tag, or just an index if the
      // archive has met that object before.
      ar << link;
    } else {
      // Yields a new object the first time and the pointer already handed out for a
      // back-reference.
      ar >> link;
    }
  }
  // The node does not delete what it points to, so a test that loads a node has to free the linked
  // object itself.
  CObject* link = nullptr;
};

// Accepts every stored schema and remembers which one it was read with.
class CArVersioned : public CObject {
  DECLARE_SERIAL(CArVersioned)

 public:
  void Serialize(CArchive& ar) override {
    // Nothing is read or written for the body, so a stored object of this class is its tag alone.
    if (ar.IsLoading()) schemaSeen = ar.GetObjectSchema();
  }
  UINT schemaSeen = 0;
};

// These definitions register each class under its name, by which a reader finds it, with the
// schema that is written in its class tag. The versionable flag is what lets the third class
// accept a stored schema other than 3.
IMPLEMENT_SERIAL(CArPoint, CObject, 1)
IMPLEMENT_SERIAL(CArNode, CObject, 2)
IMPLEMENT_SERIAL(CArVersioned, CObject, VERSIONABLE_SCHEMA | 3)

Bytes Hex(const char* text) {
  Bytes out;
  // Blanks may stand between bytes but not inside one, since two digits are taken at a time: "01
  // 0302" gives 01, 03, 02.
  for (const char* p = text; *p != '\0';) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    out.push_back(static_cast<BYTE>(std::stoi(std::string(p, 2), nullptr, 16)));
    p += 2;
  }
  return out;
}

// Takes the length from the string, so zero bytes inside it are kept and no terminator is added.
Bytes Ascii(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Runs the callback on a storing archive over a memory file and returns exactly the bytes that
// arrived in the file.
Bytes Store(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  write(ar);
  // Closing flushes the archive's buffer. Without it the length taken next would miss whatever was
  // still buffered.
  ar.Close();
  Bytes out(static_cast<size_t>(file.GetLength()));
  // Writing left the position at the end, where there is nothing to read.
  file.SeekToBegin();
  file.Read(out.data(), static_cast<UINT>(out.size()));
  return out;
}

// Takes the bytes by value because the memory file works on this buffer directly and wants it
// writable. The parameter outlives both file and archive, also when the callback throws.
void Load(Bytes bytes, const std::function<void(CArchive&)>& read) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  read(ar);
}

// Returns -1 when nothing was thrown, so a stream that loads by mistake fails the comparison with
// the expected cause. Exceptions of other types pass through and fail the test.
int LoadCause(const Bytes& bytes, const std::function<void(CArchive&)>& read) {
  try {
    Load(bytes, read);
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  return -1;
}

// The class tag that introduces a class: schema, name length, name.
Bytes NewClass(WORD schema, const std::string& name) {
  // The two bytes FF FF announce a class not seen before; schema and name length follow with the
  // low byte first. NewClass(1, "CArPoint") is FF FF 01 00 08 00 and the eight letters.
  Bytes tag = {0xFF,
               0xFF,
               static_cast<BYTE>(schema),
               static_cast<BYTE>(schema >> 8),
               static_cast<BYTE>(name.size()),
               static_cast<BYTE>(name.size() >> 8)};
  return tag + Ascii(name);
}

TEST(ArchivePrimitives, StoreLittleEndianAtTheirWidth) {
  Bytes bytes = Store([](CArchive& ar) {
    // The type of each operand decides how many bytes are written, so the braces and casts matter:
    // the plain -2 is an int and takes four.
    ar << BYTE{0x01} << WORD{0x0203} << -2 << static_cast<LONG>(0x04050607) << DWORD{0x8090A0B0u};
    ar << static_cast<short>(-3) << 'z' << LONGLONG{-1} << ULONGLONG{0x0102030405060708ull} << 1.0f << -2.0;
  });
  // The values take 1+2+4+4+4+2+1+8+8+4+8 = 46 bytes, with neither padding nor type marks between
  // them.
  EXPECT_EQ(bytes, Hex("01 0302 FEFFFFFF 07060504 B0A09080 FDFF 7A FFFFFFFFFFFFFFFF 0807060504030201"
                       " 0000803F 00000000000000C0"));

  // Nothing in the stream tells the types, so the variables must have the widths and the order of
  // the writing.
  Load(bytes, [](CArchive& ar) {
    BYTE b;
    WORD w;
    int i;
    LONG l;
    DWORD d;
    short s;
    char c;
    LONGLONG ll;
    ULONGLONG ull;
    float f;
    double g;
    ar >> b >> w >> i >> l >> d >> s >> c >> ll >> ull >> f >> g;
    EXPECT_EQ(b, 0x01);
    EXPECT_EQ(w, 0x0203);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(l, 0x04050607);
    EXPECT_EQ(d, 0x8090A0B0u);
    EXPECT_EQ(s, -3);
    EXPECT_EQ(c, 'z');
    EXPECT_EQ(ll, -1);
    EXPECT_EQ(ull, 0x0102030405060708ull);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(g, -2.0);
  });
}

TEST(ArchivePrimitives, ReadReturnsWhatIsThereAndExtractionThrowsAtTheEnd) {
  Load(Hex("01 02 03"), [](CArchive& ar) {
    BYTE buffer[8] = {};
    // Read reports a short count and then 0 at the end, where the operators below throw: a DWORD
    // needs four bytes and three are there.
    EXPECT_EQ(ar.Read(buffer, sizeof buffer), 3u);
    EXPECT_EQ(buffer[2], 0x03);
    EXPECT_EQ(ar.Read(buffer, sizeof buffer), 0u);
  });
  EXPECT_EQ(LoadCause(Hex("01 02 03"),
                      [](CArchive& ar) {
                        DWORD d;
                        ar >> d;
                      }),
            CArchiveException::endOfFile);
}

TEST(ArchivePrimitives, WrongDirectionIsRefused) {
  CMemFile file;
  CArchive storing(&file, CArchive::store);
  BYTE b = 0;
  // The causes name what the archive is able to do: one that stores is writeOnly, one that loads
  // is readOnly.
  try {
    storing >> b;
    FAIL() << "read from a storing archive";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
  }
  EXPECT_EQ(LoadCause(Hex("00"), [](CArchive& ar) { ar << BYTE{1}; }), CArchiveException::readOnly);
}

TEST(ArchivePrimitives, TextLinesEndAtLineFeedsWithoutTheirCarriageReturn) {
  // WriteString adds neither a length nor a terminator, so the bytes are the text itself.
  Bytes bytes = Store([](CArchive& ar) { ar.WriteString("one\r\ntwo\nthree"); });
  EXPECT_EQ(bytes, Ascii("one\r\ntwo\nthree"));
  Load(bytes, [](CArchive& ar) {
    CString line;
    // The last line has no line feed and still counts as a line; only the read after it reports
    // the end.
    for (const char* expected : {"one", "two", "three"}) {
      ASSERT_TRUE(ar.ReadString(line));
      EXPECT_STREQ(line, expected);
    }
    EXPECT_FALSE(ar.ReadString(line));
  });
}

struct CountCase {
  DWORD_PTR count;
  const char* hex;
};

// Counts below 0xFFFF take a WORD. 0xFFFF itself is the marker for a DWORD to follow, so a count
// of 0xFFFF already needs the longer form. In the same way a DWORD of 0xFFFFFFFF announces eight
// more bytes, which is why that count takes fourteen bytes in all.
TEST(ArchiveCounts, EncodeOnBothSidesOfEachBoundary) {
  const CountCase cases[] = {
      {0, "0000"},
      {0xFFFE, "FEFF"},
      {0xFFFF, "FFFF FFFF0000"},
      {0x10000, "FFFF 00000100"},
      {0xFFFFFFFEu, "FFFF FEFFFFFF"},
      {0xFFFFFFFFu, "FFFF FFFFFFFF FFFFFFFF00000000"},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.hex);
    Bytes bytes = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
    EXPECT_EQ(bytes, Hex(c.hex));
    Load(bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(), c.count); });
  }
}

TEST(ArchiveCounts, TruncatedCountIsEndOfFile) {
  // The data ends inside the WORD, inside the DWORD after the first marker, and inside the eight
  // bytes after the second.
  for (const char* hex : {"FF", "FFFF FFFF", "FFFF FFFFFFFF 0000"}) {
    SCOPED_TRACE(hex);
    EXPECT_EQ(LoadCause(Hex(hex), [](CArchive& ar) { ar.ReadCount(); }), CArchiveException::endOfFile);
  }
}

// A text length and the bytes expected in front of that many characters.
struct StringCase {
  int length;
  const char* prefix;
};

// Lengths up to 254 take one byte, and FF announces a WORD. The WORD form stops at 0xFFFD, because
// 0xFFFE marks a UTF-16 string and 0xFFFF announces a DWORD, so a length of 0xFFFE already takes
// the DWORD form.
TEST(ArchiveStrings, LengthPrefixOnBothSidesOfEachBoundary) {
  const StringCase cases[] = {
      {0, "00"},
      {254, "FE"},
      {255, "FF FF00"},
      {0xFFFD, "FF FDFF"},
      {0xFFFE, "FF FFFF FEFF0000"},
      {0xFFFF, "FF FFFF FFFF0000"},
      {0x10000, "FF FFFF 00000100"},
      {0x12345, "FF FFFF 45230100"},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text(static_cast<size_t>(c.length), 'a');
    // The running alphabet makes a lost or repeated stretch show, which a text of one letter would
    // hide.
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    Bytes bytes = Store([&](CArchive& ar) { ar << CString(text.data(), c.length); });
    EXPECT_EQ(bytes, Hex(c.prefix) + Ascii(text));
    Load(bytes, [&](CArchive& ar) {
      CString back;
      ar >> back;
      // Compared by length and not up to a terminator, so a string that came back too long would
      // fail as well.
      EXPECT_EQ(std::string(back, static_cast<size_t>(back.GetLength())), text);
    });
  }
}

TEST(ArchiveStrings, Utf16FormIsConvertedToTheAnsiCodePage) {
  // The byte expected for U+00E9 depends on the code page, and in 1252 it is E9.
  uao::win::SetAnsiCodePage(1252);
  // "AB" and U+00E9, once with a BYTE length and once with the WORD form after the marker.
  for (const char* hex : {"FF FEFF 03 4100 4200 E900", "FF FEFF FF 0300 4100 4200 E900"}) {
    SCOPED_TRACE(hex);
    // The length counts UTF-16 units, not bytes: 3 stands for the six bytes 4100 4200 E900.
    Load(Hex(hex), [](CArchive& ar) {
      CString text;
      ar >> text;
      EXPECT_STREQ(text, "AB\xE9");
    });
  }
}

TEST(ArchiveStrings, ClaimedLengthBeyondTheDataIsEndOfFile) {
  // Neither a narrow nor a UTF-16 string takes the memory its length claims.
  for (const char* hex :
       {"FF FFFF FEFFFF7F 6162", "FF FFFF FFFFFFFF FFFFFFFFFFFFFFFF 61", "FF FEFF FF FFFF F0FFFF7F 4100", "FE 61"}) {
    SCOPED_TRACE(hex);
    // The claims are 0x7FFFFFFE characters with two there, the largest eight-byte length with one,
    // 0x7FFFFFF0 UTF-16 units with one, and 254 characters with one. Each must end as a short
    // stream and not as a failed allocation.
    EXPECT_EQ(LoadCause(Hex(hex),
                        [](CArchive& ar) {
                          CString text;
                          ar >> text;
                        }),
              CArchiveException::endOfFile);
  }
}

TEST(ArchiveObjects, ClassTagsIndicesAndBackReferences) {
  CArPoint a(0x11223344);
  CArPoint b(5);
  CArNode node;
  node.link = &a;
  Bytes bytes = Store([&](CArchive& ar) { ar << &a << &b << &a << static_cast<CObject*>(nullptr) << &node; });
  // Class CArPoint is index 1, a 2, b 3, class CArNode 4, node 5.
  Bytes expected = NewClass(1, "CArPoint") + Hex("44332211") + Hex("0180 05000000") + Hex("0200") + Hex("0000") +
                   NewClass(2, "CArNode") + Hex("0200");
  // The high bit of a tag means that a new object follows of the class with that index, so 0180,
  // which is 0x8001, starts another CArPoint. Without the bit the tag is an object seen before:
  // 0200 is a, both on its own and as the node's link. Null is 0000 and takes no index.
  EXPECT_EQ(bytes, expected);

  Load(bytes, [](CArchive& ar) {
    CObject* first;
    // Extracting into a pointer of a derived class also checks the class of the object that
    // arrives.
    CArPoint* second;
    CObject* again;
    CObject* null;
    CArNode* linked;
    ar >> first >> second >> again >> null >> linked;
    // Five pointers were read but only three objects were made. The repeated pointer and the
    // node's link both lead to the first, so they get no owner of their own, which would delete it
    // twice.
    std::unique_ptr<CObject> keepFirst(first);
    std::unique_ptr<CObject> keepSecond(second);
    std::unique_ptr<CObject> keepLinked(linked);
    ASSERT_TRUE(first->IsKindOf(RUNTIME_CLASS(CArPoint)));
    EXPECT_EQ(static_cast<CArPoint*>(first)->x, 0x11223344);
    EXPECT_EQ(second->x, 5);
    EXPECT_EQ(again, first);
    EXPECT_EQ(null, nullptr);
    EXPECT_EQ(linked->link, first);
  });
}

TEST(ArchiveObjects, IndicesFrom0x7FFFUseTheBigTag) {
  // Fill indices 1..0x7FFE so that the class lands on 0x7FFF and its objects after it.
  constexpr int kFill = 0x7FFE;
  std::vector<CArPoint> fill(kFill);
  CArPoint a(1);
  CArPoint b(2);
  Bytes bytes = Store([&](CArchive& ar) {
    // MapObject uses up an index without writing anything, so the bytes begin with the class tag
    // of a.
    for (const CArPoint& p : fill) ar.MapObject(&p);
    ar << &a << &b << &a;
  });
  // A short tag has 15 bits for the index, and 0x7FFF is the marker for a DWORD tag to follow. The
  // class has index 0x7FFF, so its tag for b is the marker and 0x80007FFF, with the class bit now
  // at the top of the DWORD. The last tag refers to a, index 0x8000.
  Bytes expected = NewClass(1, "CArPoint") + Hex("01000000") + Hex("FF7F FF7F0080 02000000") + Hex("FF7F 00800000");
  EXPECT_EQ(bytes, expected);

  Load(bytes, [&](CArchive& ar) {
    // The reader has to use up the same indices before it reads, or the references would point to
    // other entries.
    for (const CArPoint& p : fill) ar.MapObject(&p);
    CArPoint* first;
    CArPoint* second;
    CArPoint* again;
    ar >> first >> second >> again;
    std::unique_ptr<CObject> keepFirst(first);
    std::unique_ptr<CObject> keepSecond(second);
    EXPECT_EQ(first->x, 1);
    EXPECT_EQ(second->x, 2);
    EXPECT_EQ(again, first);
  });
}

TEST(ArchiveObjects, ManyObjectsKeepTheirIndicesAsTheTableGrows) {
  // Enough objects to rebuild the store table several times; each is written once, then all
  // again in a scrambled order, which must give back-references to their first indices.
  constexpr int kCount = 3000;
  // The archive knows objects by their address, so the vector gets its full size at once and does
  // not move while it is being written.
  std::vector<CArPoint> points(kCount);
  for (int i = 0; i < kCount; ++i) points[static_cast<size_t>(i)].x = i;
  // The largest product is 2999 * 7919, under 24 million, so it fits an int.
  auto again = [](int i) { return (i * 7919) % kCount; };  // 7919 is prime, so a permutation
  Bytes bytes = Store([&](CArchive& ar) {
    for (const CArPoint& p : points) ar << &p;
    for (int i = 0; i < kCount; ++i) ar << &points[static_cast<size_t>(again(i))];
  });

  // Class CArPoint is index 1, points[i] index i + 2.
  Bytes expected = NewClass(1, "CArPoint") + Hex("00000000");
  // Starts at 1 because the first point is already there, behind the full class tag.
  for (int i = 1; i < kCount; ++i) {
    expected = expected + Hex("0180") + Bytes{static_cast<BYTE>(i), static_cast<BYTE>(i >> 8), 0, 0};
  }
  for (int i = 0; i < kCount; ++i) {
    // The highest index is 3001, far below 0x7FFF, so two bytes are enough for each reference.
    int index = again(i) + 2;
    expected = expected + Bytes{static_cast<BYTE>(index), static_cast<BYTE>(index >> 8)};
  }
  EXPECT_EQ(bytes, expected);
}

TEST(ArchiveObjects, ObjectsWrittenOutOfAddressOrderKeepTheirIndices) {
  // Written from both ends of the array in turn, so addresses rise and fall; then all again in
  // a scrambled order, which must give back-references to the index each was written with.
  constexpr int kCount = 1000;
  std::vector<CArPoint> points(kCount);
  // Gives 0, 999, 1, 998 and so on up to 500, reaching each element once.
  auto written = [](int k) { return k % 2 == 0 ? k / 2 : kCount - 1 - k / 2; };
  auto again = [](int i) { return (i * 7919) % kCount; };
  // Each point remembers its turn in the writing, from which its expected index is worked out
  // below.
  for (int k = 0; k < kCount; ++k) points[static_cast<size_t>(written(k))].x = k;
  Bytes bytes = Store([&](CArchive& ar) {
    for (int k = 0; k < kCount; ++k) ar << &points[static_cast<size_t>(written(k))];
    for (int i = 0; i < kCount; ++i) ar << &points[static_cast<size_t>(again(i))];
  });

  // Class CArPoint is index 1, the k-th object written index k + 2.
  Bytes expected = NewClass(1, "CArPoint") + Hex("00000000");
  for (int k = 1; k < kCount; ++k) {
    expected = expected + Hex("0180") + Bytes{static_cast<BYTE>(k), static_cast<BYTE>(k >> 8), 0, 0};
  }
  for (int i = 0; i < kCount; ++i) {
    const int index = points[static_cast<size_t>(again(i))].x + 2;
    expected = expected + Bytes{static_cast<BYTE>(index), static_cast<BYTE>(index >> 8)};
  }
  EXPECT_EQ(bytes, expected);
}

TEST(ArchiveObjects, TwoClassesInTurnAtRisingAddressesKeepTheirIndices) {
  // Objects of two classes alternate at rising addresses, so the second class's tag takes an
  // index between two objects; then each is written again, out of order.
  struct Pair {
    // The point and the node of a pair lie side by side in memory, so writing pair after pair
    // meets rising addresses with the classes alternating.
    CArPoint point;
    CArNode node;
  };
  std::vector<Pair> pairs(3);
  for (int i = 0; i < 3; ++i) pairs[static_cast<size_t>(i)].point.x = i;
  Bytes bytes = Store([&](CArchive& ar) {
    for (const Pair& pair : pairs) ar << &pair.point << &pair.node;
    // By the indices below this order is 5, 4, 8, 2, 7, 6, the last six tags of the stream.
    ar << &pairs[1].point << &pairs[0].node << &pairs[2].node << &pairs[0].point << &pairs[2].point << &pairs[1].node;
  });

  // Class CArPoint 1, point 0 index 2, class CArNode 3, node 0 4, point 1 5, node 1 6,
  // point 2 7, node 2 8.
  Bytes expected = NewClass(1, "CArPoint") + Hex("00000000") + NewClass(2, "CArNode") + Hex("0000") +
                   Hex("0180 01000000 0380 0000") + Hex("0180 02000000 0380 0000") +
                   Hex("0500 0400 0800 0200 0700 0600");
  EXPECT_EQ(bytes, expected);
}

TEST(ArchiveObjects, VersionableClassReadsOtherSchemas) {
  // The stream says schema 7 while the class is declared with 3. The tag is all there is, since
  // this class reads no body.
  Load(NewClass(7, "CArVersioned"), [](CArchive& ar) {
    CArVersioned* object;
    ar >> object;
    std::unique_ptr<CObject> keep(object);
    EXPECT_EQ(object->schemaSeen, 7u);
  });
}

// A damaged stream and the cause that reading it must raise.
struct LoadErrorCase {
  const char* what;
  Bytes bytes;
  int cause;
};

TEST(ArchiveObjects, MalformedTagsRaiseTheirCause) {
  // A good stream to put a bad tag after: its class takes index 1 and its object index 2. That
  // makes 0100 a reference to a class where an object is due, and 0280 an object where a class is
  // due.
  Bytes point = NewClass(1, "CArPoint") + Hex("01000000");
  // The name with a zero byte is ten bytes long and starts with a registered name, so it catches a
  // lookup that compares only up to the zero.
  const LoadErrorCase cases[] = {
      {"unknown class", NewClass(1, "CNoSuchClass"), CArchiveException::badClass},
      {"zero byte in the name", NewClass(1, std::string("CArPoint\0x", 10)), CArchiveException::badClass},
      {"wrong schema", NewClass(2, "CArPoint"), CArchiveException::badSchema},
      {"class index never given", Hex("0180"), CArchiveException::badIndex},
      {"object index never given", Hex("0700"), CArchiveException::badIndex},
      {"big object index never given", Hex("FF7F 00010000"), CArchiveException::badIndex},
      {"object index naming a class", point + Hex("0100"), CArchiveException::badIndex},
      {"class index naming an object", point + Hex("0280"), CArchiveException::badIndex},
      {"tag cut short", Hex("FF"), CArchiveException::endOfFile},
      {"big tag cut short", Hex("FF7F 0100"), CArchiveException::endOfFile},
  };
  for (const LoadErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadCause(c.bytes,
                        [](CArchive& ar) {
                          // Reads until a tag is refused, and the exception is the way out of the
                          // loop. Points that load before the bad tag are deleted at once.
                          for (;;) delete ar.ReadObject(nullptr);
                        }),
              c.cause);
  }
}

TEST(ArchiveObjects, UnexpectedClassIsBadClass) {
  Bytes point = NewClass(1, "CArPoint") + Hex("01000000");
  // The bytes are sound and the fault is the caller's request, which the point does not satisfy.
  EXPECT_EQ(LoadCause(point, [](CArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CArNode)); }),
            CArchiveException::badClass);
  // The same through a back-reference: the object is a point, the reader wants a node.
  EXPECT_EQ(LoadCause(point + Hex("0200"),
                      [](CArchive& ar) {
                        // Owned before the second read, because that read throws and the point
                        // would otherwise be lost.
                        std::unique_ptr<CObject> first(ar.ReadObject(nullptr));
                        ar.ReadObject(RUNTIME_CLASS(CArNode));
                      }),
            CArchiveException::badClass);
}

TEST(ArchiveObjects, EveryTruncationIsEndOfFileAndLeaksNothing) {
  CArPoint a(7);
  CArNode node;
  node.link = &a;
  Bytes bytes = Store([&](CArchive& ar) {
    ar.WriteCount(3);
    ar << &node << &a << CString("tail");
  });
  // Stops one byte short of the whole stream, which would load without an exception.
  for (size_t size = 0; size < bytes.size(); ++size) {
    SCOPED_TRACE(size);
    Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(LoadCause(cut,
                        [](CArchive& ar) {
                          ar.ReadCount();
                          // A node that came back whole brought its point with it.
                          auto* first = static_cast<CArNode*>(ar.ReadObject(nullptr));
                          // Both objects get owners before the next read, since any of the reads
                          // that follow may throw.
                          std::unique_ptr<CObject> keepNode(first);
                          std::unique_ptr<CObject> keepPoint(first->link);
                          // This is the back-reference to the point that is owned already, so the
                          // result is dropped and not deleted.
                          ar.ReadObject(nullptr);
                          CString text;
                          ar >> text;
                        }),
              CArchiveException::endOfFile);
  }
}

TEST(ArchiveObList, StoresCountThenElementsAndKeepsWhatLoadedBeforeAFailure) {
  CArPoint a(1);
  CArPoint b(2);
  CObList list;
  list.AddTail(&a);
  list.AddTail(&b);
  Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
  EXPECT_EQ(bytes, Hex("0200") + NewClass(1, "CArPoint") + Hex("01000000 0180 02000000"));

  // Claim a third element that is not there.
  bytes[0] = 3;
  CObList loaded;
  EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }), CArchiveException::endOfFile);
  // Elements join the list as they are read, so the two good ones are still there after the throw.
  ASSERT_EQ(loaded.GetCount(), 2);
  // The list does not delete its elements. GetNext moves the position on before the element it
  // returns is deleted.
  for (POSITION position = loaded.GetHeadPosition(); position != nullptr;) delete loaded.GetNext(position);
}

TEST(ArchiveFile, SmallBufferOverAFileRoundTripsAndLeavesThePositionAfterTheData) {
  std::filesystem::path path = std::filesystem::temp_directory_path() / "uao_archive_test.bin";
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    // The buffer is declared before the archive that uses it and so outlives it. A record takes 4
    // + 1 + 7 = 12 bytes, which does not divide 16, so values fall across the buffer's end.
    BYTE buffer[16];
    CArchive ar(&file, CArchive::store, sizeof buffer, buffer);
    for (int i = 0; i < 1000; ++i) ar << i << CString("seven77");
    std::string big(5000, 'x');
    // One write of many times the buffer's size, following data that may still be waiting in the
    // buffer; the order must hold.
    ar.Write(big.data(), static_cast<UINT>(big.size()));
    ar.Close();
  }
  {
    CFile file(path.c_str(), CFile::modeRead);
    EXPECT_EQ(file.GetLength(), 1000u * 12 + 5000);
    BYTE buffer[16];
    CArchive ar(&file, CArchive::load, sizeof buffer, buffer);
    for (int i = 0; i < 1000; ++i) {
      int value;
      CString text;
      ar >> value >> text;
      ASSERT_EQ(value, i);
      ASSERT_STREQ(text, "seven77");
    }
    char head[3];
    EXPECT_EQ(ar.Read(head, sizeof head), 3u);
    // The archive may have read ahead of what was asked for. Closing sets the file back to the
    // first byte not handed out, here 12000 + 3.
    ar.Close();
    EXPECT_EQ(file.GetPosition(), 1000u * 12 + 3);
  }
  std::filesystem::remove(path);
}

}  // namespace
