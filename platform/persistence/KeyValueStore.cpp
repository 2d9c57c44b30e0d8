#include "platform/persistence/KeyValueStore.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/persistence/BackgroundWriter.h"
#include "platform/persistence/Files.h"
#include "platform/persistence/KeptFile.h"

namespace platform {

KeyValueStore::KeyValueStore(std::filesystem::path folder, BackgroundWriter* writer) : writer_(writer) {
  if (!folder.empty()) {
    file_ = folder / "prefs.json";
    Read();
  }
}

bool KeyValueStore::Parse(const std::string& text, Values& out) {
  out.clear();
  // Without exceptions: broken text, numbers beyond a double's range and any nesting read as discarded.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) return false;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // An unsigned value above the int64 range is stored apart from the signed ones.
    if (!it->is_number_integer() ||
        (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max()))) {
      out.clear();
      return false;
    }
    // The parser stores non-negative numbers as unsigned, so without the check above
    // 18446744073709551615 would convert to -1 here and pass the range test.
    const int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      out.clear();
      return false;
    }
    out[it.key()] = static_cast<int>(v);
  }
  return true;
}

void KeyValueStore::Read() {
  const KeptFile::Contents read =
      KeptFile::Read(file_, "key-value store", "starting empty",
                     [this](const std::string& text, const std::string&, std::string& why) {
                       if (Parse(text, values_)) return true;
                       why = "not a JSON object of whole numbers in int range";
                       return false;
                     });
  if (!read.warning.empty()) Log::Warning(read.warning);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  // Storing the value a key already has causes no write. A missing key set to 0 is still added, so
  // HasKey turns true although GetInt gave 0 by default before.
  if (it != values_.end() && it->second == value) return;
  values_[std::string(key)] = value;
  dirty_ = true;
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void KeyValueStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

bool KeyValueStore::FlushIfChanged() {
  TakeOutcome();
  if (!dirty_ || file_.empty()) return !failing_;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [k, v] : values_) doc[k] = v;
  std::string text = doc.dump(2) + "\n";
  dirty_ = false;
  if (writer_) {
    // The store's slot, made with its first write: its outcome is then looked at each frame without
    // taking anything from the heap.
    if (!slot_) slot_ = &writer_->Prepare(file_);
    handedOver_ = writer_->Write(*slot_, text);
    return !failing_;
  }
  std::string why;
  if (!Files::WriteKeepingPrevious(file_, text, &why)) {
    Failed(why);
    return false;
  }
  failing_ = false;
  return true;
}

bool KeyValueStore::Flush() {
  const bool handed = FlushIfChanged();
  if (!slot_) return handed;  // nothing was ever handed to the writer
  writer_->Wait(*slot_);
  TakeOutcome();
  return !failing_;
}

void KeyValueStore::TakeOutcome() {
  if (!handedOver_) return;
  const BackgroundWriter::Outcome outcome = writer_->Latest(*slot_);
  if (outcome.number < handedOver_) return;  // still on its way
  handedOver_ = 0;
  if (outcome.ok)
    failing_ = false;
  else
    Failed(outcome.why);
}

void KeyValueStore::Failed(const std::string& why) {
  // Stays dirty so the next flush tries again; one error line per failing spell, not per frame.
  if (!failing_) Log::Error("key-value store: cannot write " + file_.string() + ": " + why);
  failing_ = true;
  dirty_ = true;
}

}  // namespace platform
