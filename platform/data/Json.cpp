#include "platform/data/Json.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/DataLimits.h"
#include "platform/persistence/Files.h"

namespace platform {

namespace {

/// Builds the document from the parser's events, as the library's own builder does, while keeping
/// the JSON path of the value being read, so every failure can say where it happened, and refusing
/// nesting deeper than kMaxJsonDepth before it is built.
class DocumentBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  DocumentBuilder(const std::string& text, const std::string& file) : text_(text), file_(file) {}

  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(number_integer_t v) { return Value(v); }
  bool number_unsigned(number_unsigned_t v) { return Value(v); }
  bool number_float(number_float_t v, const string_t&) { return Value(v); }
  bool string(string_t& v) { return Value(std::move(v)); }
  bool binary(binary_t& v) { return Value(Json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool key(string_t& k) {
    open_.back().key = std::move(k);
    open_.back().hasKey = true;
    return true;
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
    std::string what = ex.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." without the bracket.
    if (auto close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
      what.erase(0, close + 2);
    if (ex.id == 406)  // out_of_range.406: a number beyond a double's range
      what = "number out of range: " + token + " (" + Where(position - std::min(position, token.size())) + ")";
    else
      what = "broken JSON: " + what;
    error_.emplace(file_, PathOfNext(), what);
    return false;
  }

  Json Take() { return std::move(root_); }
  const std::optional<DataError>& Error() const { return error_; }

 private:
  struct Container {
    Json* value;
    std::size_t count = 0;  // arrays: elements so far, the one being read included
    std::string key;        // objects: the key of the member being read
    bool hasKey = false;
  };

  /// Where the next value goes: the document, the end of the open array or the open object's member.
  Json* Slot() {
    if (open_.empty()) return &root_;
    Container& o = open_.back();
    if (o.value->is_array()) {
      ++o.count;
      o.value->push_back(nullptr);
      return &o.value->back();
    }
    return &(*o.value)[o.key];
  }
  bool Value(Json v) {
    *Slot() = std::move(v);
    if (!open_.empty()) open_.back().hasKey = false;
    return true;
  }
  bool Open(Json container) {
    if (static_cast<int>(open_.size()) >= kMaxJsonDepth) {
      error_.emplace(file_, PathOfNext(), "arrays and objects nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      return false;
    }
    Json* slot = Slot();  // the parent is not touched again while this one is open, so the pointer holds
    *slot = std::move(container);
    open_.push_back(Container{slot, 0, {}, false});
    return true;
  }
  bool Close() {
    open_.pop_back();
    if (!open_.empty()) open_.back().hasKey = false;
    return true;
  }

  /// The JSON path of the value the parser reads next (or the open container, for an error there).
  std::string PathOfNext() const {
    std::string path;
    for (const Container& o : open_) {
      const bool last = &o == &open_.back();  // the others hold the open container after them
      if (o.value->is_array())
        path += "/" + std::to_string(last ? o.count : o.count - 1);
      else if (o.hasKey)
        path += "/" + o.key;
    }
    return path;
  }
  /// "line L, column C" of a byte offset, both counted from 1.
  std::string Where(std::size_t position) const {
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < position && i < text_.size(); ++i)
      if (text_[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    return "line " + std::to_string(line) + ", column " + std::to_string(position - lineStart + 1);
  }

  const std::string& text_;
  const std::string& file_;
  Json root_;
  std::vector<Container> open_;
  std::optional<DataError> error_;
};

}  // namespace

Json ParseJson(const std::string& text, const std::string& file) {
  DocumentBuilder builder(text, file);
  if (!Json::sax_parse(text, &builder)) {
    if (builder.Error()) throw *builder.Error();
    throw DataError(file, "", "broken JSON");
  }
  return builder.Take();
}

Json ReadJsonFile(const std::string& file) {
  std::string why;
  auto text = Files::ReadAllText(file, &why);
  if (!text) throw DataError(file, "", "cannot read the file (" + why + ")");
  return ParseJson(*text, file);
}

void RequireKnownMembers(const Json& object, std::initializer_list<std::string_view> known, const std::string& file,
                         const std::string& path) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool isKnown = false;
    for (std::string_view k : known) isKnown |= it.key() == k;
    if (!isKnown) throw DataError(file, path + "/" + it.key(), "unknown member \"" + it.key() + "\"");
  }
}

}  // namespace platform
