#include "apps/viewer/annotation_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "document/doc.h"
#include "platform/afx/archive.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/file.h"

namespace uao::viewer {
namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
}

std::string Reason(const std::exception& e) {
  if (const auto* c = dynamic_cast<const CException*>(&e)) {
    char text[256] = {};
    if (c->GetErrorMessage(text, sizeof text) != FALSE && text[0] != '\0') return text;
  }
  return e.what();
}

// Writes all of `data` to the descriptor; false on any failure.
bool WriteAll(int fd, const BYTE* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ReadAnnotations(CUAODoc& doc, const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, std::strerror(errno));
  std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) Fail(path, "cannot be read");
  const auto countBefore = doc.lstRir.GetCount();
  try {
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    doc.Serialize(ar);
    ar.Close();
    file.Detach();
  } catch (const std::exception& e) {
    // Whatever the file added is taken away again.
    while (doc.lstRir.GetCount() > countBefore) delete doc.lstRir.RemoveTail();
    Fail(path, "not an annotation file that can be read (" + Reason(e) + ")");
  }
  doc.bModified = 0;
  return true;
}

void WriteAnnotations(CUAODoc& doc, const std::string& path) {
  CMemFile memory(4096);
  try {
    CArchive ar(&memory, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
  } catch (const std::exception& e) {
    Fail(path, "cannot be written (" + Reason(e) + ")");
  }
  const auto length = static_cast<size_t>(memory.GetLength());
  BYTE* data = memory.Detach();

  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    std::free(data);
    Fail(path, std::string("cannot make a temporary file beside it: ") + std::strerror(errno));
  }
  const bool written = WriteAll(fd, data, length) && ::fsync(fd) == 0;
  const int savedErrno = errno;
  std::free(data);
  // A new file gets the permissions a new file gets; one that exists keeps its own.
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    ::fchmod(fd, existing.st_mode & 07777);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  if (::close(fd) != 0 || !written) {
    ::unlink(temp.c_str());
    Fail(path, std::string("cannot be written: ") + std::strerror(savedErrno != 0 ? savedErrno : errno));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    ::unlink(temp.c_str());
    Fail(path, std::string("cannot be replaced: ") + std::strerror(renameErrno));
  }
}

}  // namespace uao::viewer
