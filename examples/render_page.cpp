// Renders a page image with the annotations of its annotation file over it, as a viewer shows
// them, into a PNG picture: render_page PAGE ANNOTATIONS OUT.png [ZOOM]
#include <uao/page.h>

#include <cstdio>
#include <cstdlib>

int Fail(const uao::Error& error) {
  std::fprintf(stderr, "render_page: %s\n", error.Message().c_str());
  return 1;
}

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: render_page PAGE ANNOTATIONS OUT.png [ZOOM]\n");
    return 2;
  }
  auto page = uao::PageImage::Read(argv[1]);
  if (!page) return Fail(page.GetError());
  auto annotations = uao::OpenDocument(argv[2]);
  if (!annotations) return Fail(annotations.GetError());

  uao::RenderOptions options;
  if (argc > 4) options.zoom = std::atoi(argv[4]);
  auto view = uao::RenderPage(*annotations->doc, *page, options);
  if (!view) return Fail(view.GetError());
  if (auto written = view->Write(argv[3], uao::ImageFormat::kPng); !written) return Fail(written.GetError());
  return 0;
}
