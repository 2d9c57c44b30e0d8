/*
 * Defines the types the data tests read from JSON: an asset, a component and a nested record.
 * Their Fields templates hand members to a visitor under the names used in the files, and Register
 * makes the classes and the operations an event may call known by name.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/data/Asset.h"
#include "platform/data/TypeRegistry.h"
#include "platform/events/EngineEvent.h"
#include "platform/scene/Component.h"

namespace datatest {

enum class Colour { Green, Orange, Pink };

struct Slot {
  int row = 0;
  float height = 0;
  template <class V>
  void Fields(V& v) {
    v("row", row);
    v("height", height);
  }
};

class Settings : public platform::Asset {
 public:
  int speed = 1;
  int runtimeHits = 0;  // not serialised: run-time state that must survive scene loads
  // A link to the same type lets data files form chains and rings.
  platform::Ref<Settings> next;
  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("next", next);
  }
};

class Holder : public platform::Component {
 public:
  int count = 3;
  float rate = 0.5f;
  bool flag = false;
  std::string label = "none";
  platform::Vec3 offset{0};
  Colour colour = Colour::Green;
  std::vector<Slot> slots;
  platform::Ref<platform::GameObject> target;
  platform::Ref<Holder> peer;
  platform::Ref<platform::Transform> anchor;
  platform::Ref<Settings> settings;
  platform::Ref<platform::GameObject> prefab;
  platform::EngineEvent<> onFire;
  // These two stay out of Fields and change only through Ping and SetValue, so they show which
  // operation an event called.
  int pinged = 0;
  int lastValue = 0;

  template <class V>
  void Fields(V& v) {
    v("count", count);
    v("rate", rate);
    v("flag", flag);
    v("label", label);
    v("offset", offset);
    v("colour", colour);
    v("slots", slots);
    v("target", target);
    v("peer", peer);
    v("anchor", anchor);
    v("settings", settings);
    v("prefab", prefab);
    v("onFire", onFire);
  }
  void Ping() { ++pinged; }
  void SetValue(int value) { lastValue = value; }
};

inline void Register(platform::TypeRegistry& types) {
  types.Component<Holder>("Holder").Operation("Ping", &Holder::Ping).Operation("SetValue", &Holder::SetValue);
  types.Asset<Settings>("Settings");
}

}  // namespace datatest

// The names follow the order of the enumerators, so "Pink" stands for the value 2.
PLATFORM_ENUM(datatest::Colour, "Green", "Orange", "Pink");
