/*
 * Converts annotation records to and from JSON. VisitRecordFields hands each field's key and a
 * reference to its value to a visitor: JsonWriter builds a tree, JsonStreamWriter writes the same
 * layout as text, and JsonReader looks the key up in an object and sets the value. The reader
 * remembers the keys it found, so its check for unknown keys has to follow the visit. Errors in
 * the input are raised through JsonPlace, which carries the file and the path to the value.
 */
#include "tools/rir/json_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <set>

#include "annotations/base.h"
#include "annotations/stroke.h"
#include "page/dib_block.h"
#include "platform/afx/string.h"
#include "platform/win/global_memory.h"
#include "tools/rir/base64.h"
#include "tools/rir/error.h"
#include "tools/rir/fields.h"
#include "tools/rir/text_codec.h"

namespace uao::rir {
namespace {

// A digit's position is its value, so the writers index it by half-byte and JsonReader::Digit
// searches it for the reverse.
constexpr std::string_view kHex = "0123456789abcdef";

// Both writers use this, so a font looks the same in either output; ordered_json keeps the members
// in the order given here.
Json FontJson(const LOGFONTA& f, const TextCodec& codec) {
  return Json{{"lfHeight", f.lfHeight},
              {"lfWidth", f.lfWidth},
              {"lfEscapement", f.lfEscapement},
              {"lfOrientation", f.lfOrientation},
              {"lfWeight", f.lfWeight},
              {"lfItalic", f.lfItalic},
              {"lfUnderline", f.lfUnderline},
              {"lfStrikeOut", f.lfStrikeOut},
              {"lfCharSet", f.lfCharSet},
              {"lfOutPrecision", f.lfOutPrecision},
              {"lfClipPrecision", f.lfClipPrecision},
              {"lfQuality", f.lfQuality},
              {"lfPitchAndFamily", f.lfPitchAndFamily},
              {"lfFaceName", FaceNameToJson(f.lfFaceName, codec)}};
}

// Collects the fields in a tree, in the order they are visited. It holds only references, so the
// target object and the codec must outlive it.
class JsonWriter : public FieldVisitor {
 public:
  JsonWriter(Json& out, const TextCodec& codec) : out_(out), codec_(codec) {}

  void Int(const char* key, int& value) override { out_[key] = value; }
  void Dword(const char* key, DWORD& value) override { out_[key] = value; }
  void Rect(const char* key, RECT& value) override {
    out_[key] = Json::array({value.left, value.top, value.right, value.bottom});
  }
  void Text(const char* key, CString& value) override {
    // The length is passed explicitly, so zero bytes inside the text do not cut it short.
    out_[key] = TextToJson(std::string_view(value, value.GetLength()), codec_);
  }
  void Font(const char* key, LOGFONTA& f) override { out_[key] = FontJson(f, codec_); }
  void Position(const char* key, SCCVWPOStag& value) override {
    std::string hex;
    for (BYTE b : value.bytes) {
      // High half first: the byte 0xA3 becomes "a3".
      hex += kHex[b >> 4];
      hex += kHex[b & 15];
    }
    out_[key] = hex;
  }
  void Points(const char* key, CPointArray& value) override {
    Json points = Json::array();
    for (INT_PTR i = 0; i < value.GetSize(); ++i) {
      CPoint p = value.GetAt(i);
      points.push_back(Json::array({p.x, p.y}));
    }
    out_[key] = std::move(points);
  }
  void Picture(const char* key, HGLOBAL& value) override {
    if (value == nullptr) {
      out_[key] = nullptr;
      return;
    }
    LockedBlock block(value);
    std::string why;
    std::optional<DibHeader> header = CheckDib(block.Bytes(), &why);
    if (!header) Fail(key, "is not a valid packed DIB: " + why);
    // Only the bytes the DIB accounts for are encoded, as a global memory block may be larger than
    // what was asked for.
    out_[key] = Json{{"width", header->width},
                     {"height", header->height},
                     {"bitCount", header->bitCount},
                     {"dib", EncodeBase64(block.Bytes().first(header->bytes))}};
  }

 private:
  Json& out_;
  const TextCodec& codec_;
};

// Colours are the members named cr...; they may be written as "#RRGGBB".
bool IsColourKey(std::string_view key) { return key.starts_with("cr"); }

// Writes a record's fields straight to a stream, in the layout of Json::dump(2) at the
// given depth, so that the largest fields (points, pictures) never become trees: a tree that
// runs out of memory may allocate again in its destructor while unwinding, and abort.
class JsonStreamWriter : public FieldVisitor {
 public:
  // The opening brace is written here without indentation, so the caller places it. With depth 4
  // the fields are indented by 6 spaces and the closing brace by 4.
  JsonStreamWriter(std::ostream& out, const TextCodec& codec, bool hexColours, size_t depth)
      : out_(out), codec_(codec), hexColours_(hexColours), outer_(depth, ' '), inner_(depth + 2, ' ') {
    out_ << '{';
  }

  // Has to be called before the fields are visited for "class" to come first, as it does in
  // AnnotationToJson.
  void Class(std::string_view name) { Value("class", Json(std::string(name))); }
  // With no field written the object is "{}" on one line, as dump shows an empty one.
  void Close() { out_ << (first_ ? "}" : "\n" + outer_ + "}"); }

  void Int(const char* key, int& value) override { Key(key) << value; }
  void Dword(const char* key, DWORD& value) override {
    // Six digits have no room for a top byte, so a value above 0xFFFFFF stays an integer and loses
    // nothing.
    if (hexColours_ && IsColourKey(key) && value <= 0xFFFFFF) {
      char text[8];
      // Red is the lowest byte and is printed first: 0xFF8040 becomes "#4080FF". The text is seven
      // characters and the terminating zero, which fills the buffer.
      std::snprintf(text, sizeof text, "#%02X%02X%02X", value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
      Key(key) << '"' << text << '"';
      return;
    }
    Key(key) << value;
  }
  void Rect(const char* key, RECT& value) override {
    Value(key, Json::array({value.left, value.top, value.right, value.bottom}));
  }
  void Text(const char* key, CString& value) override {
    Value(key, TextToJson(std::string_view(value, value.GetLength()), codec_));
  }
  void Font(const char* key, LOGFONTA& f) override { Value(key, FontJson(f, codec_)); }
  void Position(const char* key, SCCVWPOStag& value) override {
    std::ostream& out = Key(key) << '"';
    for (BYTE b : value.bytes) out << kHex[b >> 4] << kHex[b & 15];
    out << '"';
  }
  void Points(const char* key, CPointArray& value) override {
    std::ostream& out = Key(key);
    // An empty array has no line breaks in dump's layout, so it cannot go through the loop below.
    if (value.GetSize() == 0) {
      out << "[]";
      return;
    }
    // At depth 0 the key is indented by 2 spaces, each point's brackets by 4 and its numbers by 6.
    const std::string point = inner_ + "  ", member = point + "  ";
    out << '[';
    for (INT_PTR i = 0; i < value.GetSize(); ++i) {
      const CPoint p = value.GetAt(i);
      out << (i == 0 ? "\n" : ",\n") << point << "[\n"
          << member << p.x << ",\n"
          << member << p.y << '\n'
          << point << ']';
    }
    out << '\n' << inner_ << ']';
  }
  void Picture(const char* key, HGLOBAL& value) override {
    if (value == nullptr) {
      Key(key) << "null";
      return;
    }
    LockedBlock block(value);
    std::string why;
    std::optional<DibHeader> header = CheckDib(block.Bytes(), &why);
    if (!header) Fail(key, "is not a valid packed DIB: " + why);
    const std::string member = inner_ + "  ";
    // Base64 needs no escaping inside a JSON string.
    Key(key) << "{\n"
             << member << "\"width\": " << header->width << ",\n"
             << member << "\"height\": " << header->height << ",\n"
             << member << "\"bitCount\": " << header->bitCount << ",\n"
             << member << "\"dib\": \"" << EncodeBase64(block.Bytes().first(header->bytes)) << "\"\n"
             << inner_ << '}';
  }

 private:
  // Field keys are plain identifiers, which JSON shows as they are.
  std::ostream& Key(std::string_view key) {
    // The comma goes before every field except the first, so no field has to know whether another
    // follows.
    out_ << (first_ ? "\n" : ",\n") << inner_ << '"' << key << "\": ";
    first_ = false;
    return out_;
  }
  // A small value as dump(2) shows it, its lines indented under the key; strings hold no
  // raw line breaks, so only the value's own layout is indented.
  void Value(std::string_view key, const Json& value) {
    // Dumped as if at the left margin, then each line after the first gets inner_ in front. At
    // depth 0 a rectangle's numbers, 2 spaces in, end up at 4.
    std::string text = value.dump(2);
    std::ostream& out = Key(key);
    size_t from = 0;
    for (size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
      out.write(text.data() + from, static_cast<std::streamsize>(at + 1 - from)) << inner_;
    }
    // The rest after the last line break, which is the whole text for a one-line value.
    out.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
  }

  std::ostream& out_;
  const TextCodec& codec_;
  bool hexColours_;
  std::string outer_, inner_;
  bool first_ = true;
};

DWORD ColourFromHex(const std::string& text, const JsonPlace& place) {
  auto digit = [](char c) -> int {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  // The length is settled before any digit is read, and the loop stops at the first bad character.
  bool valid = text.size() == 7 && text[0] == '#';
  DWORD rgb = 0;
  for (size_t i = 1; valid && i < 7; ++i) {
    valid = digit(text[i]) >= 0;
    // The max keeps the -1 of a bad digit out of the unsigned sum; that sum is never returned, as
    // the check below fails.
    rgb = rgb * 16 + static_cast<DWORD>(std::max(digit(text[i]), 0));
  }
  if (!valid) place.Fail("expected a colour as an integer or \"#RRGGBB\"");
  // COLORREF holds red in its lowest byte.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// Sets the fields the object names and leaves the others as they were. The object, codec and place
// are held by reference and must outlive the reader.
class JsonReader : public FieldVisitor {
 public:
  JsonReader(const Json& object, const TextCodec& codec, const JsonPlace& place)
      : object_(object), codec_(codec), place_(place) {}

  // Call it only after all fields have been visited: used_ is filled by Find, so before that every
  // key but "class" would be refused.
  void CheckKeys() const {
    for (const auto& [key, value] : object_.items()) {
      if (key != "class" && used_.count(key) == 0) place_.Key(key).Fail("is not a field of this annotation's record");
    }
  }

  void Int(const char* key, int& value) override {
    if (const Json* v = Find(key)) value = static_cast<int>(Integer(*v, place_.Key(key), INT32_MIN, INT32_MAX));
  }
  void Dword(const char* key, DWORD& value) override {
    const Json* v = Find(key);
    if (v == nullptr) return;
    // Strings are taken for colour keys alone; for other keys a string goes on to the integer
    // check and fails there.
    if (v->is_string() && IsColourKey(key)) {
      value = ColourFromHex(v->get<std::string>(), place_.Key(key));
      return;
    }
    // The full 32-bit range is allowed, so colours that were written as integers because of their
    // top byte can be read back.
    value = static_cast<DWORD>(Integer(*v, place_.Key(key), 0, UINT32_MAX));
  }
  void Rect(const char* key, RECT& value) override {
    const Json* v = Find(key);
    if (v == nullptr) return;
    JsonPlace place = place_.Key(key);
    if (!v->is_array() || v->size() != 4) place.Fail("expected [left, top, right, bottom]");
    value.left = static_cast<LONG>(Integer((*v)[0], place.Index(0), INT32_MIN, INT32_MAX));
    value.top = static_cast<LONG>(Integer((*v)[1], place.Index(1), INT32_MIN, INT32_MAX));
    value.right = static_cast<LONG>(Integer((*v)[2], place.Index(2), INT32_MIN, INT32_MAX));
    value.bottom = static_cast<LONG>(Integer((*v)[3], place.Index(3), INT32_MIN, INT32_MAX));
  }
  void Text(const char* key, CString& value) override {
    const Json* v = Find(key);
    if (v == nullptr) return;
    std::string bytes = Bytes(*v, place_.Key(key));
    // CString counts its length in an int, so the size is checked before it is narrowed.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) place_.Key(key).Fail("is too long");
    value = CString(bytes.data(), static_cast<int>(bytes.size()));
  }
  void Font(const char* key, LOGFONTA& f) override {
    const Json* v = Find(key);
    if (v == nullptr) return;
    JsonPlace place = place_.Key(key);
    if (!v->is_object()) place.Fail("expected an object of LOGFONTA members");
    std::set<std::string> known;
    // Notes the name as known whether or not the object has it, then sets the field if it is
    // there. A missing member keeps the font's present value.
    auto member = [&](const char* name, auto& field, int64_t min, int64_t max) {
      known.insert(name);
      if (auto it = v->find(name); it != v->end()) {
        field = static_cast<std::remove_reference_t<decltype(field)>>(Integer(*it, place.Key(name), min, max));
      }
    };
    member("lfHeight", f.lfHeight, INT32_MIN, INT32_MAX);
    member("lfWidth", f.lfWidth, INT32_MIN, INT32_MAX);
    member("lfEscapement", f.lfEscapement, INT32_MIN, INT32_MAX);
    member("lfOrientation", f.lfOrientation, INT32_MIN, INT32_MAX);
    member("lfWeight", f.lfWeight, INT32_MIN, INT32_MAX);
    member("lfItalic", f.lfItalic, 0, 255);
    member("lfUnderline", f.lfUnderline, 0, 255);
    member("lfStrikeOut", f.lfStrikeOut, 0, 255);
    member("lfCharSet", f.lfCharSet, 0, 255);
    member("lfOutPrecision", f.lfOutPrecision, 0, 255);
    member("lfClipPrecision", f.lfClipPrecision, 0, 255);
    member("lfQuality", f.lfQuality, 0, 255);
    member("lfPitchAndFamily", f.lfPitchAndFamily, 0, 255);
    // Added by hand because the face name is not an integer and does not go through member().
    known.insert("lfFaceName");
    if (auto it = v->find("lfFaceName"); it != v->end()) FaceName(*it, place.Key("lfFaceName"), f.lfFaceName);
    for (const auto& [name, value] : v->items()) {
      if (known.count(name) == 0) place.Key(name).Fail("is not a LOGFONTA member");
    }
  }
  void Position(const char* key, SCCVWPOStag& value) override {
    const Json* v = Find(key);
    if (v == nullptr) return;
    JsonPlace place = place_.Key(key);
    // get_ptr returns null when the value is not a string, so a wrong type and a wrong length give
    // the same error.
    const std::string* hex = v->get_ptr<const std::string*>();
    if (hex == nullptr || hex->size() != 32) place.Fail("expected 32 hex digits");
    for (size_t i = 0; i < 16; ++i) {
      int high = Digit((*hex)[2 * i]);
      int low = Digit((*hex)[2 * i + 1]);
      if (high < 0 || low < 0) place.Fail("expected 32 hex digits");
      // The digits "3f" give 3 * 16 + 15 = 63.
      value.bytes[i] = static_cast<BYTE>(high * 16 + low);
    }
  }
  void Points(const char* key, CPointArray& value) override {
    const Json* v = Find(key);
    if (v == nullptr) return;
    JsonPlace place = place_.Key(key);
    if (!v->is_array()) place.Fail("expected an array of [x, y] points");
    // The array takes the JSON array's length, so earlier points beyond it are dropped and []
    // empties it.
    value.SetSize(static_cast<INT_PTR>(v->size()));
    for (size_t i = 0; i < v->size(); ++i) {
      const Json& p = (*v)[i];
      JsonPlace at = place.Index(i);
      if (!p.is_array() || p.size() != 2) at.Fail("expected [x, y]");
      CPoint& point = value.ElementAt(static_cast<INT_PTR>(i));
      point.x = static_cast<LONG>(Integer(p[0], at.Index(0), INT32_MIN, INT32_MAX));
      point.y = static_cast<LONG>(Integer(p[1], at.Index(1), INT32_MIN, INT32_MAX));
    }
  }
  void Picture(const char* key, HGLOBAL& value) override {
    const Json* v = Find(key);
    if (v == nullptr) return;
    JsonPlace place = place_.Key(key);
    HGLOBAL picture = nullptr;
    // The new picture is made before the old one is freed: if the JSON is bad this fails with the
    // record still holding its old handle. A JSON null leaves the new handle null, which removes
    // the picture.
    if (!v->is_null()) picture = PictureFromJson(*v, place);
    if (value != nullptr) GlobalFree(value);
    value = picture;
  }

 private:
  const Json* Find(const char* key) {
    auto it = object_.find(key);
    if (it == object_.end()) return nullptr;
    // Noted only when the object has the key; the returned pointer refers into the object itself.
    used_.insert(key);
    return &*it;
  }

  static int Digit(char c) {
    size_t at = kHex.find(c);
    if (at != std::string_view::npos) return static_cast<int>(at);
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  static int64_t Integer(const Json& v, const JsonPlace& place, int64_t min, int64_t max) {
    return JsonInteger(v, place, min, max);
  }

  static std::vector<BYTE> Base64Member(const Json& v, const char* member, const JsonPlace& place) {
    auto it = v.find(member);
    // A missing member and one that is not a string both become null here and share one error.
    const std::string* text = it == v.end() ? nullptr : it->get_ptr<const std::string*>();
    if (text == nullptr) place.Fail(std::string("expected a \"") + member + "\" member holding base64");
    std::optional<std::vector<BYTE>> bytes = DecodeBase64(*text);
    if (!bytes) place.Key(member).Fail("is not valid base64");
    return *bytes;
  }

  // Gives a text's bytes in the code page. A string is converted and fails if a character does not
  // fit; the base64 form is taken byte for byte, without conversion, and must be the object's only
  // member.
  std::string Bytes(const Json& v, const JsonPlace& place) const {
    if (const std::string* utf8 = v.get_ptr<const std::string*>()) {
      std::optional<std::string> ansi = codec_.ToAnsi(*utf8);
      if (!ansi) place.Fail("has characters that code page " + std::to_string(codec_.CodePage()) + " cannot hold");
      return *ansi;
    }
    if (!v.is_object() || v.size() != 1) place.Fail("expected a string or {\"base64\": raw bytes}");
    std::vector<BYTE> raw = Base64Member(v, "base64", place);
    return {raw.begin(), raw.end()};
  }

  void FaceName(const Json& v, const JsonPlace& place, CHAR (&face)[LF_FACESIZE]) const {
    std::string bytes = Bytes(v, place);
    // A string may have at most 31 bytes so that a terminating zero remains, and no zero inside
    // it. The raw form must fill all 32 bytes, as nothing is padded there.
    if (v.is_string() ? bytes.size() >= LF_FACESIZE || bytes.find('\0') != std::string::npos
                      : bytes.size() != LF_FACESIZE) {
      place.Fail(v.is_string() ? "must be at most 31 bytes without zero bytes" : "must be 32 raw bytes");
    }
    // Clears what is left of the former name: "Arial" sets 5 bytes and leaves 27 zeros, which
    // FaceNameToJson can show as a string again.
    std::memset(face, 0, LF_FACESIZE);
    std::memcpy(face, bytes.data(), bytes.size());
  }

  static HGLOBAL PictureFromJson(const Json& v, const JsonPlace& place) {
    if (!v.is_object()) place.Fail("expected null or {\"width\", \"height\", \"bitCount\", \"dib\"}");
    for (const auto& [name, member] : v.items()) {
      if (name != "width" && name != "height" && name != "bitCount" && name != "dib") {
        place.Key(name).Fail("is not a member of a picture");
      }
    }
    std::vector<BYTE> dib = Base64Member(v, "dib", place);
    std::optional<DibHeader> header = CheckDib(dib);
    if (!header) place.Key("dib").Fail("is not a valid packed DIB");
    // The DIB itself decides its size and depth. These members may be left out, but one that is
    // given must match, so a changed "width" beside an unchanged "dib" is refused.
    auto agree = [&](const char* name, int64_t actual) {
      auto it = v.find(name);
      if (it != v.end() && Integer(*it, place.Key(name), INT32_MIN, INT32_MAX) != actual) {
        place.Key(name).Fail("does not match the DIB, whose " + std::string(name) + " is " + std::to_string(actual));
      }
    };
    agree("width", header->width);
    agree("height", header->height);
    agree("bitCount", header->bitCount);
    // The block is made last, after every check here, so no failed check can leave one without an
    // owner.
    return NewBlock(dib);
  }

  const Json& object_;
  const TextCodec& codec_;
  const JsonPlace& place_;
  std::set<std::string> used_;
};

}  // namespace

int64_t JsonInteger(const Json& v, const JsonPlace& place, int64_t min, int64_t max) {
  // Tested first because is_number_integer is true for unsigned values too. Comparing as unsigned
  // catches values beyond int64_t before the cast, and max >= 0 keeps a negative limit from
  // turning into a huge one. For a limit of 2147483647, 3000000000 falls through to the error, as
  // does a fraction such as 1.5.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (max >= 0 && u <= static_cast<uint64_t>(max)) return static_cast<int64_t>(u);
  } else if (v.is_number_integer()) {
    int64_t i = v.get<int64_t>();
    if (i >= min && i <= max) return i;
  }
  place.Fail("expected an integer from " + std::to_string(min) + " to " + std::to_string(max));
}

Json TextToJson(std::string_view bytes, const TextCodec& codec) {
  // The string form is used only when the codec gives one; otherwise the raw bytes are kept as
  // base64.
  if (std::optional<std::string> utf8 = codec.ToUtf8(bytes)) return *utf8;
  return Json{{"base64", EncodeBase64({reinterpret_cast<const BYTE*>(bytes.data()), bytes.size()})}};
}

Json FaceNameToJson(const char (&face)[LF_FACESIZE], const TextCodec& codec) {
  std::string_view raw(face, LF_FACESIZE);
  size_t end = raw.find('\0');
  // Bytes left over after the first zero would be lost in a string, so such a name is written as
  // all 32 raw bytes, as is one with no zero at all.
  if (end != std::string_view::npos && raw.find_first_not_of('\0', end) == std::string_view::npos) {
    if (std::optional<std::string> utf8 = codec.ToUtf8(raw.substr(0, end))) return *utf8;
  }
  return Json{{"base64", EncodeBase64({reinterpret_cast<const BYTE*>(face), LF_FACESIZE})}};
}

JsonPlace JsonPlace::Key(std::string_view key) const {
  const std::string shown = ShortText(key);
  // At the top of the document the path is empty, so the key stands there without a leading dot.
  return {file, path.empty() ? shown : path + "." + shown};
}

JsonPlace JsonPlace::Index(size_t index) const { return {file, path + "[" + std::to_string(index) + "]"}; }

void JsonPlace::Fail(std::string_view problem) const {
  std::string message = path.empty() ? std::string() : path + ": ";
  message += problem;
  // Qualified because the member function of the same name hides the free one.
  uao::rir::Fail(file, message);
}

Json AnnotationToJson(CUAO& annotation, const TextCodec& codec, bool withClass) {
  Json out = Json::object();
  if (withClass) out["class"] = std::string(ClassName(annotation));
  JsonWriter writer(out, codec);
  VisitRecordFields(annotation, writer);
  return out;
}

void AnnotationFromJson(const Json& object, CUAO& annotation, const TextCodec& codec, const JsonPlace& place) {
  if (!object.is_object()) place.Fail("expected an object");
  JsonReader reader(object, codec, place);
  // Fields are set as they are visited, so when a later field or the key check fails, the
  // annotation may already hold some of the new values.
  VisitRecordFields(annotation, reader);
  reader.CheckKeys();
}

void WriteAnnotationJson(std::ostream& out, CUAO& annotation, const TextCodec& codec, bool withClass, bool hexColours,
                         size_t depth) {
  // The constructor opens the object and Close ends it, so the class and the fields must be
  // written between the two.
  JsonStreamWriter writer(out, codec, hexColours, depth);
  if (withClass) writer.Class(ClassName(annotation));
  VisitRecordFields(annotation, writer);
  writer.Close();
}

}  // namespace uao::rir
