// _uao: the C++ half of the Python package uao (python/uao), which wraps it.
#include "python/src/binding.h"

PYBIND11_MODULE(_uao, m) {
  m.doc() = "The uao annotation library: annotation files, page images and search (wrapped by the uao package).";
  uao::python::BindDocument(m);
  uao::python::BindExport(m);
  uao::python::BindPage(m);
  uao::python::BindSearch(m);
}
