// convert: any version in, version 2003 out.
#include <gtest/gtest.h>

#include "tests/tools/rir/rir_runner.h"
#include "tests/tools/rir/sample_files.h"

namespace uao::rir::testing {
namespace {

// Runs convert on a version 98 file, a version 1 file and a file that is already version 2003, and
// compares the result byte for byte. The old files must keep their annotation list and gain the
// 2003 tag, the flag and the masked stamp prototype, while the 2003 file must come out unchanged
// even when input and output are the same path.
struct ConvertCase {
  const char* name;
  Sample (*sample)();
  uint32_t flag;  // bNotified as the 2003 file must hold it
};

class RirConvert : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(RirConvert, WritesVersion2003WithTheDefaultMaskedStampPrototype) {
  TempDir dir;
  WriteFile(dir / "old.rir", GetParam().sample().bytes);
  RunResult r = RunRir({"convert", dir / "old.rir", "-o", dir / "new.rir"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadFile(dir / "new.rir"), Cat({SampleListBytes(), ArString("Rir file version 2003"), U32(GetParam().flag),
                                            CommonPrototypeBytes(), MaskedStampPrototypeBytes()}));
}

// A version 1 file stores no flag and reads as 1, so 1 is what its converted file must store.
INSTANTIATE_TEST_SUITE_P(Versions, RirConvert,
                         ::testing::Values(ConvertCase{"Version98", &Version98Sample, 0},
                                           ConvertCase{"Version1", &Version1Sample, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RirConvert, LeavesAVersion2003FileAsItIs) {
  TempDir dir;
  Bytes bytes = EveryKindSample().bytes;
  WriteFile(dir / "doc.rir", bytes);
  // Converting in place replaces the file only once the new one is complete.
  RunResult r = RunRir({"convert", dir / "doc.rir", "-o", dir / "doc.rir"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "doc.rir"), bytes);
  // One entry means that doc.rir is alone in the directory and no temporary file was left beside
  // it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

}  // namespace
}  // namespace uao::rir::testing
