// Peak resident memory of loading a document from memory, per annotation, in a process of its
// own: the document is made and stored by a child process, which hands the bytes over a pipe,
// so that nothing made before the load lies freed in this process's heap for it to reuse.
//
//   bench_document_memory [annotations]   (1,000,000 unless given)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/document/documents.h"
#include "document/list.h"
#include "platform/afx/archive.h"
#include "platform/afx/file.h"

namespace {

long PeakBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

bool Transfer(int fd, void* data, size_t size, bool out) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t done = out ? write(fd, bytes, size) : read(fd, bytes, size);
    if (done <= 0) return false;
    bytes += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

[[noreturn]] void StoreInChild(int fd, int count) {
  CUAODoc doc;
  uao::bench::Fill(doc.lstRir, count);
  uao::bench::Bytes bytes = uao::bench::Store(doc);
  uint64_t size = bytes.size();
  const bool sent = Transfer(fd, &size, sizeof size, true) && Transfer(fd, bytes.data(), bytes.size(), true);
  _exit(sent ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
  if (count <= 0) {
    std::fprintf(stderr, "bench_document_memory: the number of annotations must be positive\n");
    return 2;
  }
  int fds[2];
  if (pipe(fds) != 0) return 1;
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    close(fds[0]);
    StoreInChild(fds[1], count);
  }
  close(fds[1]);

  const long start = PeakBytes();
  uint64_t size = 0;
  if (!Transfer(fds[0], &size, sizeof size, false)) return 1;
  uao::bench::Bytes bytes(size);
  if (!Transfer(fds[0], bytes.data(), bytes.size(), false)) return 1;
  int status = 0;
  waitpid(child, &status, 0);
  const long withImage = PeakBytes();

  auto doc = std::make_unique<CUAODoc>();
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  doc->Serialize(ar);
  ar.Close();
  const long loaded = PeakBytes();

  const double n = count;
  std::printf("annotations %d (%lld read)\n", count, static_cast<long long>(doc->lstRir.GetCount()));
  std::printf("file image %.0f bytes an annotation (peak growth %.0f)\n", static_cast<double>(size) / n,
              static_cast<double>(withImage - start) / n);
  std::printf("peak growth of the load %.0f bytes an annotation, %.0f with the file image\n",
              static_cast<double>(loaded - withImage) / n, static_cast<double>(loaded - start) / n);
  return 0;
}
