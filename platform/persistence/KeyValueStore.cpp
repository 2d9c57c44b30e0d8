#include "platform/persistence/KeyValueStore.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/persistence/Files.h"

namespace platform {

KeyValueStore::KeyValueStore(std::filesystem::path folder) {
  if (!folder.empty()) {
    file_ = folder / "prefs.json";
    Read();
  }
}

void KeyValueStore::Read() {
  if (!Files::Exists(file_)) return;
  auto text = Files::ReadAllText(file_);
  bool ok = false;
  if (text) {
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_object()) {
      ok = true;
      for (auto it = doc.begin(); it != doc.end() && ok; ++it) {
        if (!it->is_number_integer() || it->get<int64_t>() < std::numeric_limits<int>::min() ||
            it->get<int64_t>() > std::numeric_limits<int>::max()) {
          ok = false;
          break;
        }
        values_[it.key()] = it->get<int>();
      }
    }
  }
  if (!ok) {
    values_.clear();
    const auto aside = Files::MoveAside(file_);
    Log::Warning("key-value store " + file_.string() + " cannot be read; kept as " +
                 (aside.empty() ? std::string("(could not move it)") : aside.string()) + " and starting empty");
  }
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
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
  if (!dirty_ || file_.empty()) return true;
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [k, v] : values_) doc[k] = v;
  if (!Files::WriteAllText(file_, doc.dump(2) + "\n")) {
    // Stays dirty so the next flush tries again; one error line per failing spell, not per frame.
    if (!failing_) Log::Error("key-value store: cannot write " + file_.string());
    failing_ = true;
    return false;
  }
  failing_ = false;
  dirty_ = false;
  return true;
}

}  // namespace platform
