/*
 * Runs CFile against real files and CMemFile and CSharedFile against memory, together with the
 * exceptions they raise. Disk tests work inside a temporary directory that is removed with its
 * TempDir. Memory tests follow the ownership of the buffer: Detach hands it to the test, while a
 * file that still holds its block releases it when closed or destroyed. Shared-file tests take the
 * count of live global blocks first and compare it at the end, and some of them arm an allocation
 * failure just before the write that has to fail.
 */
#include "platform/afx/file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/win/global_memory.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  // The process id keeps test processes that run at the same time apart. Two TempDirs alive in one
  // process would share the directory, and the first to go would delete it for both.
  TempDir() : path_(fs::temp_directory_path() / ("uao_file_test_" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  std::string operator/(const char* name) const { return (path_ / name).string(); }

 private:
  fs::path path_;
};

// Shows how much memory a memory file holds, which its interface keeps to itself.
class ProbeMemFile : public CMemFile {
 public:
  using CMemFile::CMemFile;
  // This is the capacity, which may exceed GetLength: 20 bytes written in steps of 16 give a
  // capacity of 32.
  SIZE_T BufferSize() const { return m_nBufferSize; }
};

TEST(Exceptions, CausesMapFromErrnoAndDescribeThemselves) {
  const struct {
    int error;
    int cause;
  } cases[] = {
      {ENOENT, CFileException::fileNotFound},
      {ENOTDIR, CFileException::badPath},
      {EMFILE, CFileException::tooManyOpenFiles},
      {EACCES, CFileException::accessDenied},
      {EBADF, CFileException::invalidFile},
      {ENOSPC, CFileException::diskFull},
      {EIO, CFileException::hardIO},
      {EPIPE, CFileException::generic},
  };
  for (const auto& c : cases) EXPECT_EQ(CFileException::OsErrorToException(c.error), c.cause) << c.error;

  try {
    CFileException::ThrowOsError(ENOSPC, "out.bin");
  } catch (const CException& e) {
    char text[64];
    // Starts at 1 so that the 0 expected below proves the call wrote to it.
    UINT help = 1;
    EXPECT_TRUE(e.GetErrorMessage(text, sizeof text, &help));
    EXPECT_STREQ(text, "out.bin: The disk is full.");
    EXPECT_EQ(help, 0u);
    // Too small a buffer truncates instead of overrunning.
    EXPECT_TRUE(e.GetErrorMessage(text, 4));
    // Four bytes hold three characters and the terminating null.
    EXPECT_STREQ(text, "out");
  }
  EXPECT_STREQ(CArchiveException(CArchiveException::badSchema).what(),
               "The archive holds an object of a different version of its class.");
}

TEST(File, OpenFailureCarriesCauseErrorAndName) {
  TempDir dir;
  // The temporary stream closes at the end of the statement, so the file exists before any row
  // uses it.
  std::ofstream(dir / "plain") << "x";
  // The second row goes through a plain file as if it were a directory, hence ENOTDIR. The third
  // names the directory itself, because joining an empty name only adds a separator; POSIX open
  // would accept a directory for reading, yet EISDIR is wanted here.
  const struct {
    std::string name;
    int cause;
    LONG osError;
  } cases[] = {
      {dir / "missing", CFileException::fileNotFound, ENOENT},
      {dir / "plain" + "/inside", CFileException::badPath, ENOTDIR},
      {dir / "", CFileException::accessDenied, EISDIR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFile file;
    CFileException error;
    // Both ways of opening must tell the same story: Open returns false and fills the exception it
    // was given, while the constructor throws one.
    EXPECT_FALSE(file.Open(c.name.c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, c.cause);
    EXPECT_EQ(error.m_lOsError, c.osError);
    EXPECT_STREQ(error.m_strFileName, c.name.c_str());
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    try {
      CFile thrown(c.name.c_str(), CFile::modeRead);
      ADD_FAILURE() << "opened";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, c.cause);
      EXPECT_STREQ(e.m_strFileName, c.name.c_str());
    }
  }
}

TEST(File, ReadWriteSeekAndLength) {
  TempDir dir;
  std::string name = dir / "data.bin";
  CFile file(name.c_str(), CFile::modeCreate | CFile::modeReadWrite);
  EXPECT_STREQ(file.GetFileName(), "data.bin");
  EXPECT_STREQ(file.GetFileTitle(), "data");
  EXPECT_STREQ(file.GetFilePath(), name.c_str());
  file.Write("0123456789", 10);
  EXPECT_EQ(file.GetLength(), 10u);
  // Seek returns the new position, 10 - 3 = 7, so the read of eight bytes below gets only the
  // three that are left.
  EXPECT_EQ(file.Seek(-3, CFile::end), 7u);
  // Zeroed so that the three bytes read form a terminated string.
  char buffer[8] = {};
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 3u);
  EXPECT_STREQ(buffer, "789");
  // At the end of the file a read returns 0 and does not throw.
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  file.SetLength(4);
  file.SeekToBegin();
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);
  try {
    file.Seek(-1, CFile::begin);
    ADD_FAILURE() << "seeked before the start";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::badSeek);
  }
  file.Close();
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);

  // modeNoTruncate keeps what is there.
  CFile again(name.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeRead);
  EXPECT_EQ(again.GetLength(), 4u);
}

TEST(MemFile, GrowsByWholeStepsAndDetachHandsOverTheData) {
  ProbeMemFile file(16);
  file.Write("0123456789", 10);
  EXPECT_EQ(file.BufferSize(), 16u);
  file.Write("0123456789", 10);
  EXPECT_EQ(file.BufferSize(), 32u);
  EXPECT_EQ(file.GetLength(), 20u);
  // Writing after a seek past the end leaves zeros in between.
  file.Seek(24, CFile::begin);
  // The data ended at 20, so bytes 20 to 23 become zero and this byte lands at 24, making the
  // length 25.
  file.Write("!", 1);
  EXPECT_EQ(file.GetLength(), 25u);

  // Detach leaves the file empty and the buffer with the caller, who has to release it with free.
  BYTE* data = file.Detach();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::memcmp(data, "01234567890123456789\0\0\0\0!", 25), 0);
  EXPECT_EQ(file.GetLength(), 0u);
  std::free(data);
}

TEST(MemFile, FixedBufferIsTheFileAndCannotGrow) {
  BYTE buffer[4] = {1, 2, 3, 4};
  // Without a growth step the array counts as content at once, so the length is 4 before anything
  // is written.
  CMemFile file(buffer, sizeof buffer);
  EXPECT_EQ(file.GetLength(), 4u);
  BYTE read[8] = {};
  EXPECT_EQ(file.Read(read, sizeof read), 4u);
  EXPECT_EQ(read[3], 4);
  file.Seek(2, CFile::begin);
  try {
    // Only two bytes of room remain at position 2. The write fails as a whole, before copying
    // anything, which is why buffer[2] is still 3 afterwards.
    file.Write("abc", 3);
    ADD_FAILURE() << "wrote past a fixed buffer";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::diskFull);
  }
  EXPECT_EQ(buffer[2], 3);
  EXPECT_EQ(file.Detach(), buffer);
}

TEST(MemFile, GrowableAttachStartsEmptyAndMovesOutOfTheCallersBuffer) {
  BYTE buffer[4] = {9, 9, 9, 9};
  // With a growth step the array is only room to write in, so the length starts at 0 and the nines
  // are not content.
  CMemFile file(buffer, sizeof buffer, 8);
  EXPECT_EQ(file.GetLength(), 0u);
  file.Write("ab", 2);
  // 2 + 4 = 6 bytes exceed the array's four, which forces the move to a heap block.
  file.Write("cdef", 4);
  BYTE* data = file.Detach();
  // This has to be an ASSERT: if the data were still in the array, the free below would be given
  // stack memory.
  ASSERT_NE(data, buffer);
  EXPECT_EQ(std::memcmp(data, "abcdef", 6), 0);
  std::free(data);
}

TEST(SharedFile, DetachedBlockIsWholeDataForSetHandle) {
  size_t before = uao::win::LiveGlobalBlocks();
  HGLOBAL block;
  {
    CSharedFile file;
    file.Write("hello", 5);
    block = file.Detach();
  }
  ASSERT_NE(block, nullptr);
  // The block has the size of a whole growth step, not of the five bytes written. A handle carries
  // no data length, so SetHandle below takes all 4096 bytes as content.
  EXPECT_EQ(GlobalSize(block), 4096u);
  EXPECT_EQ(uao::win::LiveGlobalBlocks(), before + 1);
  {
    CSharedFile file;
    file.SetHandle(block);
    EXPECT_EQ(file.GetLength(), 4096u);
    char text[6] = {};
    EXPECT_EQ(file.Read(text, 5), 5u);
    EXPECT_STREQ(text, "hello");
    // Growing moves the block; the file still owns what it holds.
    file.SeekToEnd();
    // The block is exactly full here, so a single byte is enough to make it grow.
    file.Write("!", 1);
    EXPECT_EQ(file.GetLength(), 4097u);
  }
  EXPECT_EQ(uao::win::LiveGlobalBlocks(), before);
}

TEST(SharedFile, BlockThatMayNotGrowReportsAFullFile) {
  size_t before = uao::win::LiveGlobalBlocks();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  CSharedFile file;
  file.SetHandle(block, FALSE);
  file.Write("abcd", 4);
  try {
    file.Write("e", 1);
    ADD_FAILURE() << "grew";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.m_cause, CFileException::diskFull);
  }
  // The count is compared while the file is still in scope, so Close itself has to free the block
  // that SetHandle took over.
  file.Close();
  EXPECT_EQ(uao::win::LiveGlobalBlocks(), before);
}

TEST(SharedFile, ExhaustedMemoryRaisesMemoryExceptionAndLeaksNothing) {
  size_t before = uao::win::LiveGlobalBlocks();
  {
    // The first block cannot be had.
    CSharedFile file;
    // Armed with 1, the very next global allocation fails.
    uao::win::FailGlobalAllocationAfter(1);
    EXPECT_THROW(file.Write("x", 1), CMemoryException);
    EXPECT_EQ(file.GetLength(), 0u);
  }
  EXPECT_EQ(uao::win::LiveGlobalBlocks(), before);
  {
    // The block cannot grow: what was written stays.
    CSharedFile file;
    std::string page(4096, 'p');
    // A whole page fills the block exactly, so the next byte cannot be stored without growing.
    file.Write(page.data(), 4096);
    uao::win::FailGlobalAllocationAfter(1);
    EXPECT_THROW(file.Write("x", 1), CMemoryException);
    EXPECT_EQ(file.GetLength(), 4096u);
    file.SeekToBegin();
    char first = 0;
    file.Read(&first, 1);
    EXPECT_EQ(first, 'p');
  }
  EXPECT_EQ(uao::win::LiveGlobalBlocks(), before);
  {
    // The same through a storing archive, which writes into the block directly: the bytes
    // it had room for stay, once.
    CSharedFile file;
    CArchive ar(&file, CArchive::store);
    std::string page(4096, 'q');
    ar.Write(page.data(), static_cast<UINT>(page.size()));
    uao::win::FailGlobalAllocationAfter(1);
    EXPECT_THROW(ar << BYTE{1}, CMemoryException);
    // Closing after the failure must neither throw, nor store the refused byte, nor write the page
    // a second time.
    ar.Close();
    EXPECT_EQ(file.GetLength(), 4096u);
  }
  uao::win::FailGlobalAllocationAfter(0);
  EXPECT_EQ(uao::win::LiveGlobalBlocks(), before);
}

TEST(SharedFile, ArchiveBlobGrowsInArchiveBufferSteps) {
  CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE, 4096);
  {
    CArchive ar(&file, CArchive::store, 4096);
    // A count of 0 takes two bytes, which is the whole length of the file below, although the
    // block behind it has 4096.
    ar.WriteCount(0);
    ar.Close();
  }
  EXPECT_EQ(file.GetLength(), 2u);
  HGLOBAL block = file.Detach();
  EXPECT_EQ(GlobalSize(block), 4096u);
  EXPECT_EQ(GlobalFlags(block) & GMEM_SHARE, GMEM_SHARE);
  GlobalFree(block);
}

}  // namespace
