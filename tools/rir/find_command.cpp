/*
 * Adds the find subcommand, which looks for a text in annotation files and prints the matches with
 * their surroundings. Its action turns TEXT into bytes of the code page, expands directories into
 * a list of items and gives both to SearchFiles. The results are read by the index of their item,
 * so the output follows the order of the items and not the order in which the jobs finish.
 * Failures are gathered in one list, which is printed after the matches and takes precedence in
 * the exit status.
 */
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "tools/rir/commands.h"
#include "tools/rir/error.h"
#include "tools/rir/json_fields.h"
#include "tools/rir/search.h"
#include "tools/rir/utf8_hint.h"

namespace uao::rir {
namespace {

// The command line parser writes into these fields, and the action reads them later. The 0 in jobs
// is replaced before the option is bound to it.
struct Options {
  std::string text;
  std::vector<std::string> files;
  bool ignoreCase = false;
  bool ignoreLineBreaks = false;
  bool allFields = false;
  size_t context = 20;
  unsigned jobs = 0;
  bool json = false;
  UINT codePage = 0;
};

// The regular files under a directory, at any depth (without following links to
// directories). A subdirectory that cannot be listed is named in `errors` and the walk goes
// on with the rest.
void Walk(const std::filesystem::path& directory, std::vector<std::string>& found, std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  std::error_code error;
  // Subdirectories are set aside and walked after the loop, when this directory's iterator is
  // gone, so that a deep tree does not keep a directory open for each level.
  std::vector<fs::path> subdirectories;
  for (fs::directory_iterator it(directory, error); !error && it != fs::directory_iterator(); it.increment(error)) {
    std::error_code kind;
    // Looks at the link itself, so a link to a directory is not entered and a circle of links
    // cannot trap the walk. The regular file test below does follow links, so a link to a file is
    // found.
    const fs::file_status status = it->symlink_status(kind);
    if (fs::is_directory(status)) {
      subdirectories.push_back(it->path());
    } else if (it->is_regular_file(kind)) {
      found.push_back(it->path().string());
    }
  }
  // An error midway ends the loop, but the files and subdirectories met before it are still used.
  if (error) errors.push_back(directory.string() + ": cannot list the directory: " + error.message());
  for (const fs::path& sub : subdirectories) Walk(sub, found, errors);
}

// Files named are searched as they are; directories are walked in name order so that the
// output does not depend on the file system.
std::vector<SearchItem> CollectItems(const std::vector<std::string>& paths, std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  std::vector<SearchItem> items;
  for (const std::string& path : paths) {
    std::error_code error;
    // A path that does not exist is no directory either, so it is passed on to the search as a
    // named item and not silently dropped. The same goes for the - of standard input.
    if (!fs::is_directory(path, error)) {
      items.push_back({path, false});
      continue;
    }
    std::vector<std::string> found;
    Walk(path, found, errors);
    // Sorts by whole path within one argument only. The arguments keep the order in which they
    // were given, and a file reached through two of them is listed twice.
    std::sort(found.begin(), found.end());
    for (std::string& file : found) items.push_back({std::move(file), true});
  }
  return items;
}

// A piece of text on one line: line breaks and tabs as escapes.
std::string OneLine(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The pair is tested before its single characters and counts as one break, so CR LF gives one
    // \n where a lone CR gives \r. On the last character substr returns just that one, so nothing
    // is read past the end.
    if (text.substr(i, 2) == "\r\n") {
      out += "\\n";
      ++i;
    } else if (text[i] == '\r' || text[i] == '\n') {
      out += text[i] == '\r' ? "\\r" : "\\n";
    } else if (text[i] == '\t') {
      out += "\\t";
    } else {
      out += text[i];
    }
  }
  return out;
}

// The UTF-8 form of a piece of an annotation's text; bytes the code page cannot show are
// given as \xNN.
std::string Shown(const std::string& bytes, const TextCodec& codec) {
  // The conversion covers the piece as a whole: when it fails, the entire piece is shown in its
  // quoted form, not just the byte at fault.
  std::optional<std::string> utf8 = codec.ToUtf8(bytes);
  if (utf8) return OneLine(*utf8);
  std::string quoted = Quote(bytes, bytes.size());
  // Takes off the first and last characters, the quotation marks, because the piece stands inside
  // a longer line.
  return quoted.substr(1, quoted.size() - 2);
}

// "notes.rir: [0] CUAOSticker (10, 20, 56, 42) strText: ...ein [Grüße] aus..."
void PrintMatch(const std::string& path, const AnnotationMatch& match, const TextCodec& codec) {
  const RECT& r = match.rcPos;
  // Prints a line for each matching field, so an annotation that matches in two fields appears
  // twice with the same index.
  for (const FieldMatch& field : match.fields) {
    std::cout << path << ": [" << match.index << "] " << match.className << " (" << r.left << ", " << r.top << ", "
              << r.right << ", " << r.bottom << ") " << field.field << ": " << (field.moreBefore ? "..." : "")
              << Shown(field.before, codec) << '[' << Shown(field.match, codec) << ']' << Shown(field.after, codec)
              << (field.moreAfter ? "..." : "") << '\n';
  }
}

// Gives one object for the annotation with its field matches nested inside, where PrintMatch
// repeats the annotation on each line. The texts do not go through OneLine, since JSON has its own
// escapes for line breaks.
Json MatchJson(const AnnotationMatch& match, const TextCodec& codec) {
  Json fields = Json::array();
  for (const FieldMatch& field : match.fields) {
    fields.push_back(Json{{"field", field.field},
                          {"before", TextToJson(field.before, codec)},
                          {"match", TextToJson(field.match, codec)},
                          {"after", TextToJson(field.after, codec)},
                          {"moreBefore", field.moreBefore},
                          {"moreAfter", field.moreAfter}});
  }
  const RECT& r = match.rcPos;
  return Json{{"index", match.index},
              {"class", match.className},
              {"rcPos", {r.left, r.top, r.right, r.bottom}},
              {"fields", std::move(fields)}};
}

}  // namespace

Command AddFindCommand(CLI::App& parent) {
  // Shared, because the parser's options and the action use it after this function has returned;
  // the action's copy of the pointer keeps it alive.
  auto options = std::make_shared<Options>();
  // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of 1. It
  // is set before the option is added so that capture_default_str shows this value in the help.
  options->jobs = std::max(1u, std::thread::hardware_concurrency());
  CLI::App* app =
      parent.add_subcommand("find", "List the files, and the annotations in them, whose text contains TEXT");
  app->add_option("TEXT", options->text, "Text to look for (a sticky note's or a text annotation's text)")->required();
  app->add_option("FILE", options->files, "Annotation files (- for stdin), and directories searched recursively")
      ->required();
  app->add_flag("-i,--ignore-case", options->ignoreCase,
                "Ignore case: full Unicode case folding under code page 65001, else the code page's own upper-casing");
  app->add_flag("--ignore-line-breaks", options->ignoreLineBreaks,
                "Take a line break, and any run of spaces and tabs, for one space, in TEXT and in the texts alike");
  app->add_flag("--all-fields", options->allFields,
                "Search every text field: also text stamps and the names and file names of bitmap stamps");
  app->add_option("--context", options->context, "Characters shown on each side of a match")
      ->check(CLI::Range(size_t{0}, size_t{1000}))
      ->capture_default_str();
  app->add_option("-j,--jobs", options->jobs, "Files searched at once")
      ->check(CLI::Range(1u, 1024u))
      ->capture_default_str();
  app->add_flag("--json", options->json, "Print JSON instead of text");
  AddCodePageOption(*app, options->codePage);
  app->footer(
      "In a directory, only files whose first bytes are those of an annotation file are searched.\n"
      "Exit status: 0 when TEXT was found, 1 when it was not, 2 when a file could not be read.\n");
  return {app, [options] {
            TextCodec codec = UseCodePage(options->codePage);
            // The search is given bytes of the code page, so TEXT has to be converted first. A
            // character it cannot hold ends the command before any directory is walked.
            std::optional<std::string> text = codec.ToAnsi(options->text);
            if (!text)
              Fail("TEXT", "has characters that code page " + std::to_string(codec.CodePage()) + " cannot hold");
            std::vector<std::string> errors;
            std::vector<SearchItem> items = CollectItems(options->files, errors);
            SearchOptions search;
            search.match = {options->ignoreCase, options->ignoreLineBreaks, options->context};
            search.allFields = options->allFields;
            std::vector<SearchResult> results = SearchFiles(items, *text, search, options->jobs);

            bool found = false;
            Json matches = Json::array();
            for (size_t i = 0; i < items.size(); ++i) {
              // An error does not skip the item: matches that came with it are still printed.
              // Errors from the directory walk are already in the list and so come first.
              if (!results[i].error.empty()) errors.push_back(results[i].error);
              if (results[i].matches.empty()) continue;
              found = true;
              Json annotations = Json::array();
              for (const AnnotationMatch& match : results[i].matches) {
                if (options->json) {
                  annotations.push_back(MatchJson(match, codec));
                } else {
                  PrintMatch(items[i].path, match, codec);
                }
              }
              // Only files with a match get this far, so a search that finds nothing prints an
              // empty "matches" array.
              if (options->json)
                matches.push_back(Json{{"file", items[i].path}, {"annotations", std::move(annotations)}});
            }
            if (options->json)  // File names are bytes; one that is not UTF-8 is shown with replacement characters.
              std::cout << Json{{"matches", std::move(matches)}}.dump(2, ' ', false, Json::error_handler_t::replace)
                        << '\n';
            FinishStdout();
            WarnIfTextsLookLikeUtf8();
            for (const std::string& error : errors) std::cerr << "rir: " << error << '\n';
            // Errors outweigh matches: if one of three files cannot be read and another contains
            // TEXT, the match is printed but the status is still kExitError.
            if (!errors.empty()) return kExitError;
            return found ? kExitOk : kExitNotFound;
          }};
}

}  // namespace uao::rir
