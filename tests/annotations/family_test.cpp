/*
 * Checks that the family table, the run-time classes and the capability codes agree with each
 * other. FindFamily looks up an entry by class name; the entry's kind is also the iType of an
 * object made by the class's factory and the first argument of HasCapability.
 */
#include <gtest/gtest.h>

#include <memory>

#include "annotations/base.h"
#include "annotations/bmp_stamp.h"
#include "annotations/line.h"
#include "annotations/mark.h"
#include "annotations/masked_stamp.h"
#include "annotations/sticker.h"
#include "annotations/stroke.h"
#include "annotations/text.h"
#include "annotations/text_stamp.h"

namespace {

using uao::annotations::FindFamily;
using uao::annotations::HasCapability;

TEST(FamilyTest, FindsClassNamesByteForByte) {
  const auto* sticker = FindFamily("CUAOSticker");
  ASSERT_NE(sticker, nullptr);
  EXPECT_EQ(sticker->kind, 2);
  EXPECT_EQ(sticker->schema, 4u);
  EXPECT_EQ(FindFamily("CUAOBmpStampWithMask")->schema, 6u);
  // The lookup is exact: a difference in case, a name outside the family and an empty name all
  // give null.
  EXPECT_EQ(FindFamily("cuaosticker"), nullptr);
  EXPECT_EQ(FindFamily("CUAODoc"), nullptr);
  EXPECT_EQ(FindFamily(""), nullptr);
}

TEST(FamilyTest, EveryClassIsFoundByNameAndMadeByItsFactory) {
  // The index is the kind code, as the loop reads classes[entry.kind]. The order must therefore
  // stay fixed, with CUAOBmpStamp at 7 and CUAOBmpStampWithMask at 10.
  const CRuntimeClass* classes[] = {
      RUNTIME_CLASS(CUAO),
      RUNTIME_CLASS(CUAOMark),
      RUNTIME_CLASS(CUAOSticker),
      RUNTIME_CLASS(CUAOText),
      RUNTIME_CLASS(CUAOLine),
      RUNTIME_CLASS(CUAOStroke),
      RUNTIME_CLASS(CUAOTextStamp),
      RUNTIME_CLASS(CUAOBmpStamp),
      RUNTIME_CLASS(CUAOTextHighlight),
      RUNTIME_CLASS(CUAOBookMark),
      RUNTIME_CLASS(CUAOBmpStampWithMask),
  };
  for (const auto& entry : uao::annotations::kFamily) {
    const std::string name(entry.className);
    const CRuntimeClass* runtime = CRuntimeClass::FromName(name.c_str());
    ASSERT_NE(runtime, nullptr) << name;
    EXPECT_EQ(runtime, classes[entry.kind]) << name;
    EXPECT_STREQ(runtime->m_lpszClassName, name.c_str());
    EXPECT_EQ(runtime->m_wSchema, entry.schema) << name;
    // CObject is the recorded base of each entry, so the run-time chain does not show that the
    // classes derive from CUAO in C++, which the cast further down relies on.
    EXPECT_EQ(runtime->m_pBaseClass, RUNTIME_CLASS(CObject)) << name;

    const std::unique_ptr<CObject> made(runtime->CreateObject());
    ASSERT_NE(made, nullptr) << name;
    EXPECT_EQ(made->GetRuntimeClass(), runtime) << name;
    EXPECT_EQ(static_cast<CUAO*>(made.get())->iType, entry.kind) << name;
    // Kind tests match the exact class only.
    for (const CRuntimeClass* other : classes) EXPECT_EQ(made->IsKindOf(other) != 0, other == runtime) << name;
  }
}

TEST(FamilyTest, CapabilityTable) {
  // Rows: the kind codes 0 to 10; columns: the codes 1001 to 1005.
  const int expected[11][5] = {
      {0, 0, 0, 0, 0},  // CUAO
      {0, 0, 0, 0, 1},  // CUAOMark
      {1, 0, 1, 1, 1},  // CUAOSticker
      {0, 0, 1, 0, 0},  // CUAOText
      {0, 1, 0, 0, 1},  // CUAOLine
      {0, 1, 0, 0, 1},  // CUAOStroke
      {0, 0, 1, 0, 0},  // CUAOTextStamp
      {0, 0, 0, 0, 0},  // CUAOBmpStamp
      {0, 0, 0, 0, 0},  // CUAOTextHighlight
      {0, 0, 0, 0, 0},  // CUAOBookMark
      {0, 0, 0, 0, 0},  // CUAOBmpStampWithMask
  };
  for (int kind = 0; kind <= 10; ++kind) {
    for (int code = 1001; code <= 1005; ++code) {
      // Code 1001 is column 0. Kind 2 with code 1002 reads row 2, column 1, which is 0.
      EXPECT_EQ(HasCapability(kind, code), expected[kind][code - 1001]) << kind << " " << code;
    }
    // The codes on either side of the table must give 0 for every kind.
    EXPECT_EQ(HasCapability(kind, 1000), 0);
    EXPECT_EQ(HasCapability(kind, 1006), 0);
  }
  // A kind below the range gives 0 too, even for code 1005, which several kinds have.
  EXPECT_EQ(HasCapability(-1, 1005), 0);
}

}  // namespace
