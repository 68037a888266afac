/*
 * Picks an installed font file for a LOGFONTA by way of fontconfig. MatchFont sorts the request
 * into a class by character set, face name and pitch bits; Resolve then queries fontconfig for the
 * face itself if the table does not list it, for the class's substitutes in order, and last for a
 * generic family. Answers, failures included, are cached under one lock that is held during the
 * queries too. FallbackFont sends a fixed far-eastern request down the same path.
 */
#include "platform/gdi/font_match.h"

#include <fontconfig/fontconfig.h>

#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace uao::gdi {
namespace {

// Character sets and pitch/family bits as LOGFONTA carries them.
constexpr BYTE kShiftJisCharset = 128;
constexpr BYTE kHangulCharset = 129;
constexpr BYTE kJohabCharset = 130;
constexpr BYTE kGb2312Charset = 134;
constexpr BYTE kBig5Charset = 136;
constexpr BYTE kFixedPitch = 1;
constexpr BYTE kFamilyMask = 0xF0;
constexpr BYTE kFamilyRoman = 0x10;
constexpr BYTE kFamilyModern = 0x30;

// Ties a face name to the class whose substitutes stand in for it; a listed name is not itself
// looked up in fontconfig.
struct FaceEntry {
  const char* face;  // ASCII names compare without case; others are code-page bytes, compared exactly.
  FontClass fontClass;
};

// Far-eastern names appear as the bytes of their own code page (932, 936, 950, 949), which is how
// a host running in that code page passes them.
constexpr FaceEntry kFaces[] = {
    {"MS Sans Serif", FontClass::kSans},
    {"MS Shell Dlg", FontClass::kSans},
    {"MS Shell Dlg 2", FontClass::kSans},
    {"Microsoft Sans Serif", FontClass::kSans},
    {"Tahoma", FontClass::kSans},
    {"Arial", FontClass::kSans},
    {"Helvetica", FontClass::kSans},
    {"Verdana", FontClass::kSans},
    {"Segoe UI", FontClass::kSans},
    {"System", FontClass::kSans},
    {"Small Fonts", FontClass::kSans},
    {"Times New Roman", FontClass::kSerif},
    {"Times", FontClass::kSerif},
    {"MS Serif", FontClass::kSerif},
    {"Georgia", FontClass::kSerif},
    {"Courier New", FontClass::kMono},
    {"Courier", FontClass::kMono},
    {"Fixedsys", FontClass::kMono},
    {"Terminal", FontClass::kMono},
    {"Lucida Console", FontClass::kMono},
    {"Consolas", FontClass::kMono},
    {"MS Gothic", FontClass::kCjk},
    {"MS PGothic", FontClass::kCjk},
    {"MS UI Gothic", FontClass::kCjk},
    {"MS Mincho", FontClass::kCjk},
    {"MS PMincho", FontClass::kCjk},
    {"Meiryo", FontClass::kCjk},
    {"SimSun", FontClass::kCjk},
    {"NSimSun", FontClass::kCjk},
    {"SimHei", FontClass::kCjk},
    {"MingLiU", FontClass::kCjk},
    {"PMingLiU", FontClass::kCjk},
    {"Gulim", FontClass::kCjk},
    {"GulimChe", FontClass::kCjk},
    {"Batang", FontClass::kCjk},
    {"Dotum", FontClass::kCjk},
    {"\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e", FontClass::kCjk},          // MS Gothic
    {"\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e", FontClass::kCjk},  // MS PGothic
    {"\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9", FontClass::kCjk},                          // MS Mincho
    {"\x82\x6c\x82\x72\x20\x82\x6f\x96\xbe\x92\xa9", FontClass::kCjk},                  // MS PMincho
    {"\xcb\xce\xcc\xe5", FontClass::kCjk},                                              // SimSun
    {"\xd0\xc2\xcb\xce\xcc\xe5", FontClass::kCjk},                                      // NSimSun
    {"\xba\xda\xcc\xe5", FontClass::kCjk},                                              // SimHei
    {"\xb2\xd3\xa9\xfa\xc5\xe9", FontClass::kCjk},                                      // MingLiU
    {"\xb7\x73\xb2\xd3\xa9\xfa\xc5\xe9", FontClass::kCjk},                              // PMingLiU
    {"\xb1\xbc\xb8\xb2", FontClass::kCjk},                                              // Gulim
    {"\xb9\xd9\xc5\xc1", FontClass::kCjk},                                              // Batang
    {"\xb5\xb8\xbf\xf2", FontClass::kCjk},                                              // Dotum
};

// Tried from left to right until fontconfig has one; the null ends the walk, so a new name goes
// before it.
const char* const kSansFamilies[] = {"Liberation Sans", "DejaVu Sans", nullptr};
const char* const kSerifFamilies[] = {"Liberation Serif", "DejaVu Serif", nullptr};
const char* const kMonoFamilies[] = {"Liberation Mono", "DejaVu Sans Mono", nullptr};
const char* const kCjkFamilies[] = {"WenQuanYi Micro Hei", "Noto Sans CJK JP", "Droid Sans Fallback", nullptr};

// Also compares fontconfig's family names. Only ASCII letters are folded, and a name that is a
// prefix of the other fails, since its zero byte meets a character: Arial does not match Arial
// Narrow.
bool SameFace(const char* a, const char* b) {
  for (;; ++a, ++b) {
    unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    if (ca < 0x80 && cb < 0x80) {
      if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca + 32);
      if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb + 32);
    }
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

// A name may fill the LF_FACESIZE bytes without a terminator, so the length is bounded.
std::string FaceString(const char* face) { return std::string(face, strnlen(face, LF_FACESIZE)); }

// Zero, the don't-care weight, and negatives become 400. Fontconfig has its own scale: 700 here
// comes out as 200.
int FcWeightOf(LONG lf_weight) {
  const int weight = lf_weight <= 0 ? 400 : lf_weight > 1000 ? 1000 : static_cast<int>(lf_weight);
  return FcWeightFromOpenType(weight);
}

// One fontconfig query for a family; accepted only when fontconfig really has that family, so
// its own last-resort substitutes never stand in for a better family later in our list.
std::optional<FontMatch> QueryFamily(const char* family, bool require_family, int fc_weight, bool italic) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, fc_weight);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // FcFontMatch expects both substitutions to have run on the pattern, the configured rules first
  // and the defaults after.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!found) return std::nullopt;

  std::optional<FontMatch> match;
  FcChar8* file = nullptr;
  if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
    bool family_ok = !require_family;
    FcChar8* name = nullptr;
    // A font can carry several family names, often one for each language, and a match on one is
    // enough.
    for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
      if (SameFace(reinterpret_cast<const char*>(name), family)) family_ok = true;
    }
    if (family_ok) {
      match.emplace();
      match->path = reinterpret_cast<const char*>(file);
      FcPatternGetInteger(found, FC_INDEX, 0, &match->index);
      if (FcPatternGetString(found, FC_FAMILY, 0, &name) == FcResultMatch) {
        match->family = reinterpret_cast<const char*>(name);
      }
      // Fontconfig reports the style asked for and marks what it would synthesise: emboldening,
      // and a shear matrix for an upright face asked to lean.
      FcBool embolden = FcFalse;
      FcMatrix* matrix = nullptr;
      FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden);
      const bool sheared = FcPatternGetMatrix(found, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix->xy != 0;
      // Demi-bold is 600 in LOGFONTA terms, so lighter requests are not emboldened even if
      // fontconfig proposes it.
      match->syntheticBold = fc_weight >= FC_WEIGHT_DEMIBOLD && embolden == FcTrue;
      match->syntheticItalic = italic && sheared;
    }
  }
  FcPatternDestroy(found);
  return match;
}

// Far-eastern fonts have no generic name of their own here and share sans-serif.
const char* GenericFamily(FontClass fontClass) {
  switch (fontClass) {
    case FontClass::kSerif:
      return "serif";
    case FontClass::kMono:
      return "monospace";
    case FontClass::kSans:
    case FontClass::kCjk:
      break;
  }
  return "sans-serif";
}

// Arial is known, so it goes straight to Liberation Sans, then DejaVu Sans; an unlisted name is
// first asked for as it is. Requiring the family in these steps lets a miss move on to the next
// one.
std::optional<FontMatch> Resolve(const std::string& face, FontClass fontClass, bool known, int fc_weight, bool italic) {
  if (!known && !face.empty()) {
    if (auto match = QueryFamily(face.c_str(), true, fc_weight, italic)) return match;
  }
  for (const char* const* family = FamiliesOf(fontClass); *family; ++family) {
    if (auto match = QueryFamily(*family, true, fc_weight, italic)) return match;
  }
  // The last step takes whatever font fontconfig offers, so it fails only when there is no font or
  // the answer names no file.
  return QueryFamily(GenericFamily(fontClass), false, fc_weight, italic);
}

std::mutex& CacheMutex() {
  static std::mutex mutex;
  return mutex;
}

// FcInit runs once; a failure is kept as well, and each later MatchFont returns nothing.
bool Init() {
  static const bool ok = FcInit() == FcTrue;
  return ok;
}

}  // namespace

FontClass ClassifyFace(const char* face, BYTE charset, BYTE pitchAndFamily) {
  // A far-eastern character set outweighs the face name: no western face holds its characters.
  switch (charset) {
    case kShiftJisCharset:
    case kHangulCharset:
    case kJohabCharset:
    case kGb2312Charset:
    case kBig5Charset:
      return FontClass::kCjk;
    default:
      break;
  }
  // The table comes before the pitch bits, so Arial asked for with fixed pitch remains sans.
  const std::string name = FaceString(face);
  for (const FaceEntry& entry : kFaces) {
    if (SameFace(name.c_str(), entry.face)) return entry.fontClass;
  }
  // Either hint suffices: 0x01 and 0x30 both give mono, while 0x12, variable pitch and roman, goes
  // on to serif.
  if ((pitchAndFamily & 0x03) == kFixedPitch || (pitchAndFamily & kFamilyMask) == kFamilyModern) {
    return FontClass::kMono;
  }
  if ((pitchAndFamily & kFamilyMask) == kFamilyRoman) return FontClass::kSerif;
  return FontClass::kSans;
}

// The result is a static array ended by null, so callers need no count and free nothing.
const char* const* FamiliesOf(FontClass fontClass) {
  switch (fontClass) {
    case FontClass::kSerif:
      return kSerifFamilies;
    case FontClass::kMono:
      return kMonoFamilies;
    case FontClass::kCjk:
      return kCjkFamilies;
    case FontClass::kSans:
      break;
  }
  return kSansFamilies;
}

std::optional<FontMatch> MatchFont(const LOGFONTA& lf) {
  if (!Init()) return std::nullopt;
  const std::string face = FaceString(lf.lfFaceName);
  const int fc_weight = FcWeightOf(lf.lfWeight);
  const bool italic = lf.lfItalic != 0;
  const FontClass fontClass = ClassifyFace(lf.lfFaceName, lf.lfCharSet, lf.lfPitchAndFamily);
  bool known = false;
  // Checked apart from the class, because ClassifyFace returns early on a far-eastern character
  // set and does not tell whether the name was listed.
  for (const FaceEntry& entry : kFaces) known = known || SameFace(face.c_str(), entry.face);

  // Only what decides the match is in the key; the same file serves every size.
  using Key = std::tuple<std::string, int, bool, int>;
  static std::map<Key, std::optional<FontMatch>> cache;
  // Listed names collapse to an empty one, since Resolve then looks only at class, weight and
  // slant: Arial and Tahoma share an entry.
  const Key key{known ? std::string() : face, fc_weight, italic, static_cast<int>(fontClass)};
  std::lock_guard lock(CacheMutex());
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, Resolve(face, fontClass, known, fc_weight, italic)).first;
  return it->second;
}

std::optional<FontMatch> FallbackFont() {
  // With an empty face name the character set alone gives the class; the weight is regular even
  // when the font being backed up is bold.
  LOGFONTA lf{};
  lf.lfWeight = 400;
  lf.lfCharSet = kShiftJisCharset;
  return MatchFont(lf);
}

}  // namespace uao::gdi
