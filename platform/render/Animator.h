#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Range.h"
#include "platform/data/EnumInfo.h"
#include "platform/scene/Component.h"

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A parameter declared in the data, with its starting value.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("type", type);
    v("defaultFloat", defaultFloat, Range{-1000000, 1000000});
    v("defaultInt", defaultInt, Range{-1000000000, 1000000000});
    v("defaultBool", defaultBool);
  }
};

/// The parameters that drive an object's animation, by name. The state machine itself is art that the
/// backend plays from `controller`; headless, the animator keeps the parameters so that code and tests
/// can set and read them. A parameter that was not declared is created by its first set.
///
/// Triggers: a trigger stays set until the animator's next update, in the animation phase (4) of a
/// frame, which consumes it. So a trigger set in a frame update is consumed later in the same frame;
/// one set after the animation phase waits for the next frame's. A disabled animator does not update
/// and keeps its triggers set.
class Animator final : public Component {
 public:
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  /// Takes a std::string so that data (a button, an event) can call it by name.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  /// Set and not yet consumed.
  bool GetTrigger(std::string_view name) const;
  /// How many times the trigger has been consumed by an update since the animator was created.
  int TriggerConsumedCount(std::string_view name) const;
  bool HasParameter(std::string_view name) const { return Find(name) != nullptr; }
  /// The parameter as a number whatever its type: a float as it is, an integer, a bool or a trigger
  /// still set as 1 (0 when clear). 0 for a parameter not declared.
  float NumericValue(std::string_view name) const;
  /// Where the parameter is kept, for NumericValueAt, or -1 for none. A parameter keeps its place
  /// for the animator's life: places are only ever added.
  int ParameterIndex(std::string_view name) const;
  float NumericValueAt(int index) const { return Numeric(values_[static_cast<std::size_t>(index)]); }

  const std::string& Controller() const { return controller_; }
  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }

  /// One update: consumes the set triggers. Called by the render system.
  void Evaluate(float deltaTime);

  template <class V>
  void Fields(V& v) {
    v("controller", controller_);
    v("speed", speed_, Range{0, 100});
    v("parameters", parameters_);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    std::string name;
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
    int consumed = 0;
  };
  const Value* Find(std::string_view name) const;
  static float Numeric(const Value& v);
  /// The parameter, created with `type` when new; null (with a warning) when it has another type.
  Value* Acquire(std::string_view name, AnimatorParameterType type);
  void EnsureValues() const;

  std::string controller_;
  float speed_ = 1;
  std::vector<AnimatorParameter> parameters_;

  mutable std::vector<Value> values_;  // built from parameters_ on first use
  mutable bool valuesReady_ = false;
};

}  // namespace platform

PLATFORM_ENUM(platform::AnimatorParameterType, "Float", "Int", "Bool", "Trigger");
