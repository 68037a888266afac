/*
 * Builds whole annotation files as bytes together with the JSON expected for each. Every sample
 * joins a list block, a version string, in two of the three versions a flag, and the prototype
 * records, while a parallel set of helpers builds the JSON. The two sides are spelled out
 * separately and not derived from each other, so a changed value must be changed in both. Json is
 * an ordered type, so the order in which keys are inserted is part of the expected result.
 */
#include "tests/tools/rir/sample_files.h"

namespace uao::rir::testing {
namespace {

// Used for all four sides of a prototype's rectangle, in the bytes and in the JSON alike. As a
// 32-bit field it is stored as 0xFFFFFF9C.
constexpr int kUnplaced = -100;

// The pen width is fixed at 2 here, and CommonPrototypesJson repeats that 2 for each of its
// records.
Bytes UnplacedBase(uint32_t crColor, uint32_t crTextColor) {
  return BaseRecord(crColor, kUnplaced, kUnplaced, kUnplaced, kUnplaced, 2, crTextColor);
}

// The keys follow the field order of BaseRecord, with the four coordinates gathered in one array
// as left, top, right, bottom.
Json Base(uint32_t crColor, std::vector<int> rcPos, int iPenWidth, uint32_t crTextColor) {
  return Json{{"crColor", crColor}, {"rcPos", rcPos}, {"iPenWidth", iPenWidth}, {"crTextColor", crTextColor}};
}

Json With(Json object, std::initializer_list<std::pair<const char*, Json>> more) {
  // A new key goes to the end. A key already present keeps its place and only gets the new value.
  for (const auto& [key, value] : more) object[key] = value;
  return object;
}

// The members of `first`, then those of `then`, in that order.
Json Merge(Json first, const Json& then) {
  for (const auto& [key, value] : then.items()) first[key] = value;
  return first;
}

// Starts from an object holding just the class name, so "class" comes before the fields.
Json Entry(const char* className, const Json& fields) { return Merge(Json{{"class", className}}, fields); }

const std::vector<int> kUnplacedRect = {kUnplaced, kUnplaced, kUnplaced, kUnplaced};

// The list block shared by the version 98 and 1 samples.
Bytes SampleListPart() {
  // The leading 5 counts the objects that follow and must change with them. ClassRef(1) makes the
  // third object another CUAOMark and ClassRef(3) makes the fifth another CUAOSticker. A class or
  // object inserted earlier shifts the later indices, so those references would have to be
  // renumbered. In both stickers the value after the font repeats crTextColor, and the last value
  // is bAutoAdjust.
  return Cat({
      U16(5),
      // Archive indices: class CUAOMark 1, its object 2, class CUAOSticker 3, object 4, the
      // second mark 5, class CUAOLine 6, its object 7, the second note 8.
      NewClassTag("CUAOMark", 4),
      BaseRecord(0x0000FFFF, 10, 20, 30, 40, 2, 0),
      NewClassTag("CUAOSticker", 4),
      BaseRecord(0x0080FFFF, 5, 6, 57, 30, 1, 0x000000FF),
      ArString("Hello"),
      Font(-16, 400, "Arial"),
      U32(0x000000FF),
      U32(1),
      ClassRef(1),
      BaseRecord(0x00FF0000, 1, 2, 3, 4, 5, 6),
      NewClassTag("CUAOLine", 4),
      BaseRecord(0x000000FF, 100, 100, 50, 50, 3, 0),
      U32(3),
      ClassRef(3),
      BaseRecord(0x00FFFFFF, 0, 0, 0, 0, 2, 0x00112233),
      ArString("a\r\nb"),
      Font(12, 700, "Courier New"),
      U32(0x00112233),
      U32(0),
  });
}

// The entries stand in the order of SampleListPart, with back-references already resolved to class
// names. The colour stored after a sticker's font has no key of its own here. Colours are plain
// numbers in the JSON, so 0x00112233 appears as 1122867.
Json SampleListJson() {
  return Json::array({
      Entry("CUAOMark", Base(0x0000FFFF, {10, 20, 30, 40}, 2, 0)),
      Entry("CUAOSticker", With(Base(0x0080FFFF, {5, 6, 57, 30}, 1, 0x000000FF),
                                {{"strText", "Hello"}, {"lfFont", FontJson(-16, 400, "Arial")}, {"bAutoAdjust", 1}})),
      Entry("CUAOMark", Base(0x00FF0000, {1, 2, 3, 4}, 5, 6)),
      Entry("CUAOLine", With(Base(0x000000FF, {100, 100, 50, 50}, 3, 0), {{"iArrowStyle", 3}})),
      Entry("CUAOSticker",
            With(Base(0x00FFFFFF, {0, 0, 0, 0}, 2, 0x00112233),
                 {{"strText", "a\r\nb"}, {"lfFont", FontJson(12, 700, "Courier New")}, {"bAutoAdjust", 0}})),
  });
}

// The six prototypes every version stores first.
Bytes CommonPrototypesPart() {
  // These records carry neither class tags nor a count, so only their order tells them apart, and
  // a missing or extra field would shift everything after it. A trailing name marks the record
  // that the line belongs to. The stroke differs from the others in that its point count comes
  // before the base record.
  return Cat({
      UnplacedBase(0x000000FF, 0),
      U32(1),                       // rirLine
      UnplacedBase(0x0000FFFF, 0),  // rirMark
      UnplacedBase(0x0000FFFF, 0x000000FF),
      ArString(""),
      Font(-16, 400, "Arial"),  // rirSticker
      U32(0x000000FF),
      U32(1),  //
      UnplacedBase(0x000000FF, 0x000000FF),
      ArString(""),
      Font(-13, 400, "Tahoma"),  // rirText
      U32(0x000000FF),           //
      U16(0),
      UnplacedBase(0x00FF0000, 0),  // rirStroke, no points
      UnplacedBase(0x000000FF, 0x000000FF),
      ArString("%d %t"),
      ArString("7/15/2005 9:5:7"),  // rirTextStamp
      Font(-16, 400, "Arial"),
      U32(0x000000FF),
      U32(0x00008080),
  });
}

// The keys follow the record order of CommonPrototypesPart. rirStroke is merged the other way
// round, with arrPoint first, because its points precede the base fields in the file. Callers add
// the seventh prototype themselves, since its key depends on the version.
Json CommonPrototypesJson() {
  return Json{
      {"rirLine", With(Base(0x000000FF, kUnplacedRect, 2, 0), {{"iArrowStyle", 1}})},
      {"rirMark", Base(0x0000FFFF, kUnplacedRect, 2, 0)},
      {"rirSticker", With(Base(0x0000FFFF, kUnplacedRect, 2, 0x000000FF),
                          {{"strText", ""}, {"lfFont", FontJson(-16, 400, "Arial")}, {"bAutoAdjust", 1}})},
      {"rirText", With(Base(0x000000FF, kUnplacedRect, 2, 0x000000FF),
                       {{"strText", ""}, {"lfFont", FontJson(-13, 400, "Tahoma")}})},
      {"rirStroke", Merge(Json{{"arrPoint", Json::array()}}, Base(0x00FF0000, kUnplacedRect, 2, 0))},
      {"rirTextStamp", With(Base(0x000000FF, kUnplacedRect, 2, 0x000000FF), {{"strRawText", "%d %t"},
                                                                             {"strText", "7/15/2005 9:5:7"},
                                                                             {"lfFont", FontJson(-16, 400, "Arial")},
                                                                             {"dwStampValue", 0x00008080}})},
  };
}

// The U32(0) after the base record says that no picture follows, so the strings come directly
// after it. With a 1 there, an ArchivedPicture would have to stand between them, as in
// EveryKindSample.
Bytes BmpStampPrototype() {
  return Cat({BaseRecord(0x000000FF, 0, 0, 0, 0, 2, 0), U32(0), ArString(""), ArString("")});
}

// The absent picture shows up as a null hDib, not as a missing key.
Json BmpStampPrototypeJson() {
  return Merge(Base(0x000000FF, {0, 0, 0, 0}, 2, 0), Json{{"hDib", nullptr}, {"strFileName", ""}, {"strName", ""}});
}

// Has the layout of BmpStampPrototype plus a second presence value at the end, for the mask.
// Picture and mask are thus announced separately, on either side of the two strings.
Bytes MaskedStampPart() {
  return Cat({BaseRecord(0x000000FF, 0, 0, 0, 0, 2, 0), U32(0), ArString(""), ArString(""), U32(0)});
}

// Both presence values are 0 in the bytes, so hImage and hMask are both null. hMask comes last
// because the mask follows the strings in the file.
Json MaskedStampPartJson() {
  return Merge(Base(0x000000FF, {0, 0, 0, 0}, 2, 0),
               Json{{"hImage", nullptr}, {"strFileName", ""}, {"strName", ""}, {"hMask", nullptr}});
}

// Turns each group of three bytes into four characters and pads a short last group with '='. The
// single byte 0x4D gives v = 0x4D0000, the indices 19 and 16, and so "TQ==". Empty input gives an
// empty string.
std::string Base64(const Bytes& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = bytes[i] << 16;
    if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
    if (i + 2 < bytes.size()) v |= bytes[i + 2];
    // v never exceeds 24 bits, so this shift leaves at most 63 and needs no mask.
    out += alphabet[v >> 18];
    out += alphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
  }
  return out;
}

// A packed DIB: 40-byte header (no resolution, biClrUsed = the table's entries), table, rows.
Bytes Dib(int32_t width, int32_t height, uint16_t bitCount, const Bytes& table, const Bytes& rows) {
  // Rows are copied as given, so the caller must pad each one to a multiple of four bytes and put
  // the bottom row first. The table must consist of whole four-byte entries for its count to come
  // out right. The one-bit stamp picture below has 40 header, 8 table and 8 row bytes, 56 in all.
  return Cat({U32(40), U32(static_cast<uint32_t>(width)), U32(static_cast<uint32_t>(height)), U16(1), U16(bitCount),
              U32(0), U32(static_cast<uint32_t>(rows.size())), U32(0), U32(0),
              U32(static_cast<uint32_t>(table.size() / 4)), U32(0), table, rows});
}

// A picture as the archive holds it: its length, then a BMP file of the DIB.
Bytes ArchivedPicture(const Bytes& dib, uint32_t tableBytes) {
  // The length covers the 14-byte file header and the DIB, but not the length field in front of
  // it. For the 56-byte stamp picture n is 70 and the pixel offset is 14 + 40 + 8 = 62. tableBytes
  // must match the table passed to Dib, or the offset would not point at the rows.
  uint32_t n = 14 + static_cast<uint32_t>(dib.size());
  return Cat({U32(n), Bytes{'B', 'M'}, U32(n), U16(0), U16(0), U32(14 + 40 + tableBytes), dib});
}

// The "dib" text encodes the DIB alone, without the 14-byte file header that ArchivedPicture puts
// before it.
Json PictureJson(int width, int height, int bitCount, const Bytes& dib) {
  return Json{{"width", width}, {"height", height}, {"bitCount", bitCount}, {"dib", Base64(dib)}};
}

// Values wrap after 255, because each sum is cut to one byte. Sequence(0xF0, 16) ends exactly at
// 0xFF.
Bytes Sequence(uint8_t first, size_t count) {
  Bytes bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

}  // namespace

// Writes eleven classes once each and then a second CUAOMark by reference, so that a
// back-reference is read after many indices have been used. The three DIBs are shared by the byte
// list and the JSON, which keeps the picture data equal on both sides.
Sample EveryKindSample() {
  // Table entries are stored as blue, green, red and a zero byte.
  const Bytes black = {0, 0, 0, 0};
  const Bytes white = {0xFF, 0xFF, 0xFF, 0};
  // 2 x 2, one bit: the bottom row has its left pixel white, the top row its right one.
  const Bytes stampDib = Dib(2, 2, 1, Cat({black, white}), {0x80, 0, 0, 0, 0x40, 0, 0, 0});
  // 2 x 1, 24 bits: red, then green (blue, green, red per pixel), two bytes of padding.
  const Bytes pictureDib = Dib(2, 1, 24, {}, {0, 0, 0xFF, 0, 0xFF, 0, 0, 0});
  // 2 x 1, 8 bits with a two-entry table: black, white.
  const Bytes maskDib = Dib(2, 1, 8, Cat({black, white}), {0, 1, 0, 0});
  // Sixteen different bytes, so that a changed byte order shows in the hex text. The end position
  // uses a separate range, so exchanging the two would show as well.
  const Bytes positions = Sequence(0x00, 16);
  const Bytes positionsEnd = Sequence(0xF0, 16);
  const Bytes bookmark(16, 0xAB);

  // The 12 is the object count, eleven new classes plus the closing ClassRef(3), which names
  // CUAOMark. In the stroke, U16(3) counts points of two values each, giving (0,0), (5,7) and
  // (-3,2), and its base record comes after them. Each stamp picture is preceded by a 1 that
  // announces it, and the mask has its own 1 after the two strings.
  Bytes list = Cat({
      U16(12),
      // Archive indices: each new class, then its object, take the next number: CUAO 1 and 2,
      // CUAOMark 3 and 4, and so on up to CUAOBmpStampWithMask 21 and 22.
      NewClassTag("CUAO", 4),
      BaseRecord(0x00010203, 1, 2, 3, 4, 5, 0x00060708),
      NewClassTag("CUAOMark", 4),
      BaseRecord(0x0000FFFF, 10, 10, 20, 30, 2, 0),
      NewClassTag("CUAOTextHighlight", 4),
      BaseRecord(0x0000FFFF, 0, 0, 0, 0, 2, 0),
      positions,
      positionsEnd,
      NewClassTag("CUAOBookMark", 4),
      BaseRecord(0x0000FFFF, 0, 0, 0, 0, 2, 0),
      bookmark,
      NewClassTag("CUAOSticker", 4),
      BaseRecord(0x0080FFFF, 50, 60, 150, 90, 1, 0x000000FF),
      ArString("two\r\nlines"),
      Font(-16, 700, "MS Sans Serif"),
      U32(0x000000FF),
      U32(0),
      NewClassTag("CUAOText", 4),
      BaseRecord(0x000000FF, 5, 5, 80, 30, 2, 0x00FF0000),
      ArString("Free text"),
      Font(-21, 400, "Times New Roman"),
      U32(0x00FF0000),
      NewClassTag("CUAOLine", 4),
      BaseRecord(0x0000FF00, 100, 200, 10, 20, 4, 0),
      U32(2),
      NewClassTag("CUAOStroke", 4),
      U16(3),
      U32(0),
      U32(0),
      U32(5),
      U32(7),
      U32(static_cast<uint32_t>(-3)),
      U32(2),
      BaseRecord(0x00FF0000, 40, 40, 60, 60, 3, 0),
      NewClassTag("CUAOTextStamp", 4),
      BaseRecord(0x000000FF, 300, 300, 400, 320, 2, 0x00800000),
      ArString("Approved %d"),
      ArString("Approved 7/15/2005"),
      Font(-24, 700, "Arial"),
      U32(0x00800000),
      U32(0x12345678),
      NewClassTag("CUAOBmpStamp", 6),
      BaseRecord(0x000000FF, 0, 0, 2, 2, 2, 0),
      U32(1),
      ArchivedPicture(stampDib, 8),
      ArString("stamps/ok.bmp"),
      ArString("OK"),
      NewClassTag("CUAOBmpStampWithMask", 6),
      BaseRecord(0x000000FF, 10, 10, 12, 11, 2, 0),
      U32(1),
      ArchivedPicture(pictureDib, 0),
      ArString(""),
      ArString("masked"),
      U32(1),
      ArchivedPicture(maskDib, 8),
      ClassRef(3),
      BaseRecord(0x00FFFFFF, 0, 0, 5, 5, 2, 0),
  });
  // The version string comes after the list, not at the start of the file. The U32(1) behind it is
  // the flag reported as bNotified. This version ends with the masked stamp prototype where the
  // other two samples have the plain one.
  Bytes bytes = Cat({list, ArString("Rir file version 2003"), U32(1), CommonPrototypesPart(), MaskedStampPart()});

  // Byte fields such as posStart appear as lowercase hex, two digits per byte, while pictures use
  // Base64. The nested braces of arrPoint become arrays of number pairs. The JSON library would
  // only read such pairs as object members if each began with a string.
  Json annotations = Json::array({
      Entry("CUAO", Base(0x00010203, {1, 2, 3, 4}, 5, 0x00060708)),
      Entry("CUAOMark", Base(0x0000FFFF, {10, 10, 20, 30}, 2, 0)),
      Entry("CUAOTextHighlight",
            Merge(Base(0x0000FFFF, {0, 0, 0, 0}, 2, 0), Json{{"posStart", "000102030405060708090a0b0c0d0e0f"},
                                                             {"posEnd", "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff"}})),
      Entry("CUAOBookMark",
            Merge(Base(0x0000FFFF, {0, 0, 0, 0}, 2, 0), Json{{"posStart", "abababababababababababababababab"}})),
      Entry("CUAOSticker", Merge(Base(0x0080FFFF, {50, 60, 150, 90}, 1, 0x000000FF),
                                 Json{{"strText", "two\r\nlines"},
                                      {"lfFont", FontJson(-16, 700, "MS Sans Serif")},
                                      {"bAutoAdjust", 0}})),
      Entry("CUAOText", Merge(Base(0x000000FF, {5, 5, 80, 30}, 2, 0x00FF0000),
                              Json{{"strText", "Free text"}, {"lfFont", FontJson(-21, 400, "Times New Roman")}})),
      Entry("CUAOLine", Merge(Base(0x0000FF00, {100, 200, 10, 20}, 4, 0), Json{{"iArrowStyle", 2}})),
      Entry("CUAOStroke",
            Merge(Json{{"arrPoint", {{0, 0}, {5, 7}, {-3, 2}}}}, Base(0x00FF0000, {40, 40, 60, 60}, 3, 0))),
      Entry("CUAOTextStamp",
            Merge(Base(0x000000FF, {300, 300, 400, 320}, 2, 0x00800000), Json{{"strRawText", "Approved %d"},
                                                                              {"strText", "Approved 7/15/2005"},
                                                                              {"lfFont", FontJson(-24, 700, "Arial")},
                                                                              {"dwStampValue", 0x12345678}})),
      Entry("CUAOBmpStamp",
            Merge(Base(0x000000FF, {0, 0, 2, 2}, 2, 0),
                  Json{{"hDib", PictureJson(2, 2, 1, stampDib)}, {"strFileName", "stamps/ok.bmp"}, {"strName", "OK"}})),
      Entry("CUAOBmpStampWithMask",
            Merge(Base(0x000000FF, {10, 10, 12, 11}, 2, 0), Json{{"hImage", PictureJson(2, 1, 24, pictureDib)},
                                                                 {"strFileName", ""},
                                                                 {"strName", "masked"},
                                                                 {"hMask", PictureJson(2, 1, 8, maskDib)}})),
      Entry("CUAOMark", Base(0x00FFFFFF, {0, 0, 5, 5}, 2, 0)),
  });
  Json prototypes = CommonPrototypesJson();
  // Added last, so that the key follows the six common ones just as its record follows theirs.
  prototypes["rirBmpStampWithMask"] = MaskedStampPartJson();
  return {bytes, Json{{"version", "Rir file version 2003"},
                      {"bNotified", 1},
                      {"annotations", annotations},
                      {"prototypes", prototypes}}};
}

// The U32(0) between the version string and the prototypes is the flag, which gives bNotified 0. A
// value other than the default of version 1 shows that the flag was really read.
Sample Version98Sample() {
  Bytes bytes =
      Cat({SampleListPart(), ArString("Rir file version 98"), U32(0), CommonPrototypesPart(), BmpStampPrototype()});
  Json prototypes = CommonPrototypesJson();
  prototypes["rirBmpStamp"] = BmpStampPrototypeJson();
  return {bytes, Json{{"version", "Rir file version 98"},
                      {"bNotified", 0},
                      {"annotations", SampleListJson()},
                      {"prototypes", prototypes}}};
}

Sample Version1Sample() {
  // The prototypes follow the version string directly. A reader that expected a flag here would
  // take the first four bytes of the rirLine record for it and misread all that follows.
  Bytes bytes = Cat({SampleListPart(), ArString("Rir file version 1"), CommonPrototypesPart(), BmpStampPrototype()});
  Json prototypes = CommonPrototypesJson();
  prototypes["rirBmpStamp"] = BmpStampPrototypeJson();
  return {bytes, Json{{"version", "Rir file version 1"},
                      {"bNotified", 1},
                      {"annotations", SampleListJson()},
                      {"prototypes", prototypes}}};
}

// These four functions give other test sources access to parts that are local to this one. Each
// call builds a fresh value, which the caller may alter without affecting the samples.
Bytes SampleListBytes() { return SampleListPart(); }
Bytes CommonPrototypeBytes() { return CommonPrototypesPart(); }
Bytes MaskedStampPrototypeBytes() { return MaskedStampPart(); }
Json MaskedStampPrototypeJson() { return MaskedStampPartJson(); }

// Apart from height, weight and face, the members are 0, matching what Font writes. The eight from
// lfItalic to lfPitchAndFamily stand for its eight single zero bytes. The face is given without
// the zeros that fill its 32-byte field.
Json FontJson(int lfHeight, int lfWeight, const std::string& face) {
  return Json{{"lfHeight", lfHeight},  {"lfWidth", 0},        {"lfEscapement", 0},    {"lfOrientation", 0},
              {"lfWeight", lfWeight},  {"lfItalic", 0},       {"lfUnderline", 0},     {"lfStrikeOut", 0},
              {"lfCharSet", 0},        {"lfOutPrecision", 0}, {"lfClipPrecision", 0}, {"lfQuality", 0},
              {"lfPitchAndFamily", 0}, {"lfFaceName", face}};
}

}  // namespace uao::rir::testing
