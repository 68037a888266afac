// Uses the installed library as a host does, through the umbrella header alone.
#include <uao/uao.h>

#include <cstdio>

int main() {
  CRect rect(0, 0, 20, 10);
  rect.InflateRect(1, 1);
  CString text;
  text.Format("uao consumer: %dx%d at (%d,%d)", rect.Width(), rect.Height(), rect.left, rect.top);
  std::puts(text);
  return 0;
}
