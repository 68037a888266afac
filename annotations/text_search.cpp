/*
 * Searches and compares CString texts for the annotation kinds, returning plain yes or no results.
 */
#include "annotations/text_search.h"

#include "platform/afx/mbstring.h"

namespace uao::annotations {

int FindInText(const CString& text, const char* sub, int bMatchCase) {
  if (sub == nullptr) return 0;
  if (bMatchCase != 0) return text.Find(sub) >= 0 ? 1 : 0;
  // Upper-cases copies, so the caller's strings stay unchanged.
  CString upperText = text;
  CString upperSub = sub;
  upperText.MakeUpper();
  upperSub.MakeUpper();
  // Index 0 is a match too, hence >= 0.
  return upperText.Find(upperSub) >= 0 ? 1 : 0;
}

bool SameText(const CString& a, const CString& b) {
  return _mbscmp(reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(a)),
                 reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(b))) == 0;
}

}  // namespace uao::annotations
