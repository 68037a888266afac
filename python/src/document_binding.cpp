/*
 * Gives Python the annotation file type together with its readers and writers. Content comes in as
 * bytes through Read or as JSON text through FromJson, and both yield a File that owns its
 * annotations. It goes out again as JSON strings or, through Encode, as bytes in a chosen version,
 * which the write method then puts on disk. The heavy work runs without the interpreter lock, so
 * rir's errors are carried out of that stretch as text and become Python exceptions once the lock
 * is held again.
 */
#include "python/src/document_binding.h"

#include <pybind11/stl.h>

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "page/document_io.h"
#include "python/src/binding.h"
#include "tools/rir/file_io.h"
#include "tools/rir/json_fields.h"
#include "tools/rir/report.h"

namespace uao::python {

// The pointers remain owned by file.annotations, so the File must outlive the vector and keep its
// annotations while the vector is in use.
std::vector<CUAO*> File::HeadFirst() const {
  std::vector<CUAO*> annotations;
  annotations.reserve(file.annotations.size());
  for (const auto& annotation : file.annotations) annotations.push_back(annotation.get());
  return annotations;
}

// Writing and rereading yields new annotation objects that share nothing with this File. The code
// page is a field of File and not of the AnnotationFile, so it is carried over separately.
File File::Copy() const {
  File copy;
  copy.codePage = codePage;
  copy.file = rir::ReadAnnotationFile(rir::WriteAnnotationFile(file, "document"), "document");
  return copy;
}

namespace {

// The view points into the Python object's own buffer, so that object must stay alive as long as
// the view. The length comes from Python, which lets the data contain zero bytes.
std::string_view BytesOf(const py::bytes& data) {
  char* bytes = nullptr;
  Py_ssize_t size = 0;
  if (PyBytes_AsStringAndSize(data.ptr(), &bytes, &size) != 0) throw py::error_already_set();
  return {bytes, static_cast<size_t>(size)};
}

// rir's reader says what went wrong in one line; the library's reader underneath, asked again,
// says where as numbers too.
[[noreturn]] void RaiseReadFailure(std::span<const BYTE> bytes, const std::string& name, const std::string& message) {
  Result<LoadedDocument> again = Unlocked([&] { return ReadDocument(bytes, name); });
  if (!again) Raise(again.GetError());
  // The second reader accepted what rir's reader refused, so there is no offset or entry to
  // report, only rir's message.
  RaiseFormatError(message, py::none(), py::none());
}

std::unique_ptr<File> Read(const py::bytes& data, const std::string& name, UINT codePage) {
  const std::string_view view = BytesOf(data);
  const std::span<const BYTE> bytes(reinterpret_cast<const BYTE*>(view.data()), view.size());
  auto file = std::make_unique<File>();
  file->codePage = codePage;
  // Stays empty on success. Unlocked isn't used here because it would turn rir's error into a
  // plain ValueError, while a bad file has to end as the exception RaiseReadFailure picks. That
  // call comes after the block below, since it needs the interpreter lock.
  std::string failure;
  {
    py::gil_scoped_release release;
    try {
      file->file = rir::ReadAnnotationFile(bytes, name);
    } catch (const rir::Error& e) {
      failure = e.what();
    }
  }
  if (!failure.empty()) RaiseReadFailure(bytes, name, failure);
  return file;
}

std::unique_ptr<File> FromJson(const std::string& text, const std::string& name, UINT codePage,
                               const std::string& version) {
  auto file = std::make_unique<File>();
  // Must be set before the JSON is converted, because Codec() builds the text codec from it.
  file->codePage = codePage;
  file->file = Unlocked([&] {
    rir::Json root;
    // Unlocked translates only rir's errors and exhausted memory, so a JSON syntax error is passed
    // to rir::Fail here, together with the input's name.
    try {
      root = rir::Json::parse(text);
    } catch (const rir::Json::parse_error& e) {
      rir::Fail(name, std::string("not valid JSON: ") + e.what());
    }
    return rir::FileFromJson(root, name, version, file->Codec());
  });
  return file;
}

std::string AnnotationsJson(const File& file) {
  return Unlocked([&] {
    const rir::TextCodec codec = file.Codec();
    rir::Json list = rir::Json::array();
    for (const auto& annotation : file.file.annotations)
      list.push_back(rir::AnnotationToJson(*annotation, codec, true));
    return list.dump();
  });
}

std::string PrototypesJson(const File& file) {
  return Unlocked([&] {
    const rir::TextCodec codec = file.Codec();
    const rir::VersionRow& row = rir::Version(file.file.version);
    rir::Json prototypes = rir::Json::object();
    // The file's prototypes and the version's table run in parallel: the same slot number gives
    // the annotation in one and its member name in the other. Both must keep the same order.
    for (size_t slot = 0; slot < file.file.prototypes.size(); ++slot) {
      prototypes[std::string(row.prototypes[slot].member)] =
          rir::AnnotationToJson(*file.file.prototypes[slot], codec, true);
    }
    return prototypes.dump();
  });
}

// Takes the File by non-const reference because converting to another version lends its contents
// to a temporary file for the length of the write. When the version is unchanged, it is written
// directly.
std::vector<BYTE> Encode(File& file, const std::string& version) {
  const rir::VersionRow* row = rir::FindVersionByOption(version);
  if (row == nullptr) throw py::value_error("version " + version + " is not 2003, 98 or 1");
  return Unlocked([&] {
    rir::AnnotationFile& own = file.file;
    if (row->version == own.version) return rir::WriteAnnotationFile(own, "document");
    // Another version stores other prototype slots: those of the same member are lent across,
    // the others are the defaults, as a document reading the file and saving it would have them.
    rir::AnnotationFile other;
    other.version = row->version;
    other.bNotified = own.bNotified;
    other.prototypes = rir::DefaultPrototypes(row->version);
    // Pairs of slots, the target's first and this file's second. If this file has members A, B, C
    // and the target has B, D, the only pair is (0, 1), and D keeps its default.
    std::vector<std::pair<size_t, size_t>> lent;
    const rir::VersionRow& from = rir::Version(own.version);
    for (size_t to = 0; to < row->prototypes.size(); ++to) {
      for (size_t at = 0; at < from.prototypes.size(); ++at) {
        if (from.prototypes[at].member == row->prototypes[to].member) lent.emplace_back(to, at);
      }
    }
    // Swapping moves ownership without copying any annotation, and the same swap done a second
    // time puts everything back. Each call must therefore be matched by exactly one more.
    const auto swapLent = [&] {
      std::swap(other.annotations, own.annotations);
      for (auto [to, at] : lent) std::swap(other.prototypes[to], own.prototypes[at]);
    };
    swapLent();
    try {
      std::vector<BYTE> bytes = rir::WriteAnnotationFile(other, "document");
      swapLent();
      return bytes;
    } catch (...) {
      // A failed write must hand the annotations and prototypes back too, or they would be
      // destroyed with the temporary file.
      swapLent();
      throw;
    }
  });
}

}  // namespace

void BindDocument(py::module_& m) {
  py::class_<File>(m, "File", "An annotation file's contents, as rir reads and writes them.")
      .def_property_readonly(
          "version", [](const File& f) { return std::stoi(std::string(rir::Version(f.file.version).name)); },
          "2003, 98 or 1.")
      .def_property_readonly(
          "notified", [](const File& f) { return f.file.bNotified; }, "The notification flag (bNotified).")
      .def_property_readonly(
          "code_page", [](const File& f) { return f.codePage; }, "The code page its texts are in.")
      .def("__len__", [](const File& f) { return f.file.annotations.size(); })
      .def("annotations_json", &AnnotationsJson, "The annotations, head first, as a JSON array.")
      .def("prototypes_json", &PrototypesJson, "The prototypes as a JSON object by member, each with its class.")
      .def(
          "to_json",
          [](File& f) {
            return Unlocked([&] {
              std::ostringstream out;
              rir::WriteDumpJson(out, f.file, f.Codec(), false);
              // The command's output ends with a line break that this string never had.
              std::string text = std::move(out).str();
              text.pop_back();
              return text;
            });
          },
          "The JSON that 'rir dump --json' prints.")
      .def(
          "encode",
          [](File& f, const std::string& version) {
            const std::vector<BYTE> bytes = Encode(f, version);
            return py::bytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
          },
          py::arg("version"), "The file's bytes in version \"2003\", \"98\" or \"1\".")
      .def(
          "write",
          [](File& f, const std::string& path, const std::string& version) {
            // The bytes are complete before the path is touched, so an unknown version or a failed
            // encoding leaves an existing file as it was.
            const std::vector<BYTE> bytes = Encode(f, version);
            std::string failure;
            {
              py::gil_scoped_release release;
              try {
                rir::WriteFileAtomically(path, bytes);
              } catch (const rir::Error& e) {
                failure = e.what();
              }
            }
            // Raised by hand because a failed write should reach Python as OSError, which Unlocked
            // does not produce. The exception object is built here, after the block above has
            // taken the interpreter lock back.
            if (!failure.empty()) {
              py::object type = py::module_::import("builtins").attr("OSError");
              PyErr_SetObject(type.ptr(), type(failure).ptr());
              throw py::error_already_set();
            }
          },
          py::arg("path"), py::arg("version"),
          "Writes the file through a temporary file renamed over path, so a failure leaves no partial file.");
  m.def("read", &Read, py::arg("data"), py::arg("name"), py::arg("code_page"),
        "Reads an annotation file's bytes; name names it in errors.");
  m.def(
      "looks_like_annotation_file",
      [](const py::bytes& first) {
        const std::string_view view = BytesOf(first);
        return rir::LooksLikeAnnotationFile(std::span(reinterpret_cast<const BYTE*>(view.data()), view.size()));
      },
      py::arg("first_bytes"), "Whether a file's first bytes are those of an annotation file, as rir find sniffs them.");
  m.def("from_json", &FromJson, py::arg("text"), py::arg("name"), py::arg("code_page"), py::arg("version") = "",
        "The file that JSON as 'rir dump --json' prints describes, as 'rir build' makes it.");
}

}  // namespace uao::python
