#include "tools/rir/json_reader.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "tools/rir/error.h"

namespace uao::rir {
namespace {

// Builds the document as the parser reads it, keeping the place of the value being read so
// that an error can name it, and the keys of every open object so that a repeated one fails
// instead of silently replacing the first.
class DocumentBuilder final : public nlohmann::json_sax<Json> {
 public:
  explicit DocumentBuilder(const std::string& name) : name_(name) {}

  Json& Root() { return root_; }

  bool null() override { return Put(Json(nullptr)); }
  bool boolean(bool value) override { return Put(Json(value)); }
  bool number_integer(number_integer_t value) override { return Put(Json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Put(Json(value)); }
  bool number_float(number_float_t value, const string_t& /*text*/) override { return Put(Json(value)); }
  bool string(string_t& value) override { return Put(Json(std::move(value))); }
  bool binary(binary_t& value) override { return Put(Json::binary(std::move(value))); }
  bool start_object(std::size_t /*elements*/) override { return Open(Json::object()); }
  bool start_array(std::size_t /*elements*/) override { return Open(Json::array()); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& key) override {
    Level& level = open_.back();
    if (!level.keys.insert(key).second)
      PlaceOf(open_.size() - 1).Fail("the key \"" + ShortText(key) + "\" appears twice");
    level.key = std::move(key);
    return true;
  }

  bool parse_error(std::size_t /*position*/, const std::string& /*last_token*/,
                   const nlohmann::detail::exception& error) override {
    // A number beyond a double is reported by the library as its own kind of error, without
    // the place it stands.
    if (error.id == 406) PlaceOf(open_.size()).Fail("number out of range");
    // The library's text starts with its own tag ("[json.exception.parse_error.101] ") and
    // shows the token it stopped at, which may be the whole of a long string.
    std::string why = error.what();
    if (size_t end = why.find("] "); why.starts_with("[json.exception") && end != std::string::npos) {
      why.erase(0, end + 2);
    }
    const std::string lead = "last read: '";
    if (size_t at = why.find(lead); at != std::string::npos) {
      const size_t start = at + lead.size(), stop = why.rfind('\'');
      if (stop != std::string::npos && stop > start + kMessageQuoteLimit) {
        why.replace(start, stop - start, ShortText(std::string_view(why).substr(start, stop - start)));
      }
    }
    Fail(name_, "not valid JSON: " + why);
  }

 private:
  struct Level {
    Json* value;
    std::unordered_set<std::string> keys;
    std::string key;
  };

  // Where the value read at the given depth stands: 0 is the whole document, open_.size() the
  // value being read.
  JsonPlace PlaceOf(size_t depth) const {
    JsonPlace place{name_, ""};
    for (size_t i = 0; i < depth; ++i) {
      const Level& level = open_[i];
      // An array below the deepest level already holds the open value it is reading.
      const size_t read = level.value->size() - (i + 1 < open_.size() ? 1 : 0);
      place = level.value->is_array() ? place.Index(read) : place.Key(level.key);
    }
    return place;
  }

  Json* Add(Json&& value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Level& level = open_.back();
    if (level.value->is_array()) {
      level.value->push_back(std::move(value));
      return &level.value->back();
    }
    Json& slot = (*level.value)[level.key];
    slot = std::move(value);
    return &slot;
  }
  bool Put(Json&& value) {
    Add(std::move(value));
    return true;
  }

  bool Open(Json&& container) {
    Json* value = Add(std::move(container));
    open_.push_back(Level{value, {}, {}});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  const std::string& name_;
  Json root_;
  std::vector<Level> open_;
};

}  // namespace

Json ParseJsonText(std::span<const BYTE> text, const std::string& name) {
  DocumentBuilder builder(name);
  Json::sax_parse(text.begin(), text.end(), &builder);
  return std::move(builder.Root());
}

}  // namespace uao::rir
