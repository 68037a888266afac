// The pieces of the extension module _uao, each binding one part of the library, and how they
// turn the library's failures into Python exceptions.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <utility>

#include "page/result.h"
#include "tools/rir/error.h"

namespace uao::python {

namespace py = pybind11;

void BindDocument(py::module_& m);
void BindExport(py::module_& m);
void BindPage(py::module_& m);
void BindSearch(py::module_& m);

// uao.FormatError (a ValueError) with the byte offset and list entry where the file stopped
// making sense, OSError for files that cannot be read or written, MemoryError when memory ran
// out, ValueError for anything else asked that cannot be done.
[[noreturn]] void Raise(const uao::Error& error);
[[noreturn]] void RaiseFormatError(const std::string& message, const py::object& offset, const py::object& index);

// Runs work without the interpreter lock, so that other Python threads run meanwhile; rir's
// errors (one line of text) come out as ValueError, exhausted memory as MemoryError.
template <typename Work>
auto Unlocked(Work&& work) -> decltype(work()) {
  std::string failure;
  bool outOfMemory = false;
  {
    py::gil_scoped_release release;
    try {
      return work();
    } catch (const uao::rir::Error& e) {
      failure = e.what();
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
  }
  if (outOfMemory) throw std::bad_alloc();
  throw py::value_error(failure);
}

// The value of a library call, or its error raised as a Python exception.
template <typename T>
T Take(uao::Result<T>&& result) {
  if (!result) Raise(result.GetError());
  return std::move(result).Value();
}

}  // namespace uao::python
