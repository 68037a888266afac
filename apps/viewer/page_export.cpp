#include "apps/viewer/page_export.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "document/doc.h"
#include "interchange/interchange.h"
#include "page/burn.h"
#include "page/page_image.h"
#include "platform/win/code_page.h"

namespace uao::viewer {
namespace {

// Writes the bytes through a temporary file beside `path`, renamed over it once complete.
void WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw std::runtime_error(path + ": cannot make a temporary file beside it: " + std::strerror(errno));
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  const int error = errno;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  if (::close(fd) != 0 || done != bytes.size()) {
    ::unlink(temp.c_str());
    throw std::runtime_error(path + ": cannot be written: " + std::strerror(error));
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temp.c_str());
    throw std::runtime_error(path + ": cannot be replaced: " + std::strerror(renameError));
  }
}

void ExportPdf(CUAODoc& doc, const OpenedPage& page, const std::string& outPath) {
  // The page file goes in as it is where the PDF can hold it (JPEG, G4 TIFF).
  std::ifstream in(page.path, std::ios::binary);
  const std::vector<uint8_t> encoded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  interchange::ExportPage exported;
  exported.page.image = page.image.get();
  exported.page.dpi = page.dpi;
  exported.page.encoded = encoded;
  exported.page.tiffPage = static_cast<int>(page.number - 1);
  for (POSITION pos = doc.lstRir.GetHeadPosition(); pos != nullptr;) {
    exported.annotations.push_back(static_cast<CUAO*>(doc.lstRir.GetNext(pos)));
  }
  exported.modified = std::time(nullptr);
  interchange::ExportOptions options;
  options.codePage = GetACP();
  try {
    WriteWhole(outPath, interchange::ExportPdf(std::span(&exported, 1), options).bytes);
  } catch (const interchange::InterchangeError& e) {
    throw std::runtime_error(outPath + ": " + e.what());
  }
}

}  // namespace

void ExportPage(CUAODoc& doc, const OpenedPage& opened, const std::string& outPath) {
  std::string extension = std::filesystem::path(outPath).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == ".pdf") return ExportPdf(doc, opened, outPath);
  ImageFormat format = ImageFormat::kUnknown;
  if (extension == ".png") format = ImageFormat::kPng;
  if (extension == ".tif" || extension == ".tiff") format = ImageFormat::kTiff;
  if (extension == ".bmp") format = ImageFormat::kBmp;
  if (format == ImageFormat::kUnknown) {
    throw std::runtime_error(outPath + ": the name should end in .png, .tif, .tiff, .bmp or .pdf");
  }
  Result<PageImage> page = PageImage::Read(opened.path, opened.number - 1);
  if (!page) throw std::runtime_error(page.GetError().Message());
  const Result<BurnCount> burned = BurnPage(doc, *page);
  if (!burned) throw std::runtime_error(burned.GetError().Message());
  const Status written = page->Write(outPath, format);
  if (!written) throw std::runtime_error(written.GetError().Message());
}

}  // namespace uao::viewer
