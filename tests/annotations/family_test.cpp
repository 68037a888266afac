#include <gtest/gtest.h>

#include "annotations/base.h"

namespace {

using uao::annotations::FindFamily;
using uao::annotations::HasCapability;

TEST(FamilyTest, FindsClassNamesByteForByte) {
  const auto* sticker = FindFamily("CUAOSticker");
  ASSERT_NE(sticker, nullptr);
  EXPECT_EQ(sticker->kind, 2);
  EXPECT_EQ(sticker->schema, 4u);
  EXPECT_EQ(FindFamily("CUAOBmpStampWithMask")->schema, 6u);
  EXPECT_EQ(FindFamily("cuaosticker"), nullptr);
  EXPECT_EQ(FindFamily("CUAODoc"), nullptr);
  EXPECT_EQ(FindFamily(""), nullptr);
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
      EXPECT_EQ(HasCapability(kind, code), expected[kind][code - 1001]) << kind << " " << code;
    }
    EXPECT_EQ(HasCapability(kind, 1000), 0);
    EXPECT_EQ(HasCapability(kind, 1006), 0);
  }
  EXPECT_EQ(HasCapability(-1, 1005), 0);
}

}  // namespace
