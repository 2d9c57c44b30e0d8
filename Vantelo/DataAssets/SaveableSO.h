#pragma once

#include <any>
#include <string>

#include "platform/data/Asset.h"
#include "platform/events/ListenerList.h"

namespace Vantelo::DataAssets {

/// A data asset whose value the save manager keeps in the save file under its guid.
class SaveableSO : public platform::Asset {
 public:
  platform::EventList<> Loaded;

  template <class V>
  void Fields(V& v) {
    v("_guid", _guid);
  }

  const std::string& GetGuid() const { return _guid; }
  void OnLoaded() { Loaded.Invoke(); }

  /// The value to use when there is no save file.
  virtual std::any GetDefaultValue() const = 0;
  virtual void RestoreState(const std::any& value) = 0;
  /// The value to save.
  virtual std::any CaptureState() const = 0;

 private:
  std::string _guid;
};

}  // namespace Vantelo::DataAssets
