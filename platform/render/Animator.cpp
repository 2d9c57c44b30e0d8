/*
 * Holds typed parameter values by name and clears set triggers on each update. The values are
 * built from the declared parameters on the first lookup; from then on getters read through Find
 * and setters write through Acquire, which adds a name it does not know. A typed getter gives zero
 * or false for a missing name or another type, while a setter of the wrong type logs a warning and
 * changes nothing.
 */
#include "platform/render/Animator.h"

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/GameObject.h"

namespace platform {

// Fills values_ once, even when nothing is declared; a later change to parameters_ does not reach
// it.
void Animator::EnsureValues() const {
  if (valuesReady_) return;
  valuesReady_ = true;
  values_.reserve(parameters_.size());
  for (const auto& p : parameters_) {
    Value v{p.name, p.type};
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    values_.push_back(std::move(v));
  }
}

// If two parameters share a name, the first one is found and the second is never reached.
const Animator::Value* Animator::Find(std::string_view name) const {
  EnsureValues();
  for (const auto& v : values_)
    if (v.name == name) return &v;
  return nullptr;
}

// Use the returned pointer at once: adding another name can move the vector's storage. Find runs
// first, so declared parameters are in place before any new one is appended.
Animator::Value* Animator::Acquire(std::string_view name, AnimatorParameterType type) {
  if (auto* v = const_cast<Value*>(Find(name))) {
    if (v->type == type) return v;
    Log::Warning("Animator on \"" + gameObject().Name() + "\": parameter \"" + std::string(name) + "\" is a " +
                 std::string(EnumName(v->type)) + ", not a " + std::string(EnumName(type)));
    return nullptr;
  }
  values_.push_back(Value{std::string(name), type});
  return &values_.back();
}

void Animator::SetFloat(std::string_view name, float value) {
  if (Value* v = Acquire(name, AnimatorParameterType::Float)) v->f = value;
}

float Animator::NumericValue(std::string_view name) const {
  const Value* v = Find(name);
  return v ? Numeric(*v) : 0;
}

// An index stays valid where a pointer would not, since values are only appended.
int Animator::ParameterIndex(std::string_view name) const {
  const Value* v = Find(name);
  return v ? static_cast<int>(v - values_.data()) : -1;
}

float Animator::Numeric(const Value& v) {
  switch (v.type) {
    case AnimatorParameterType::Float: return v.f;
    case AnimatorParameterType::Int: return static_cast<float>(v.i);
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger: return v.b ? 1.0f : 0.0f;
  }
  return 0;
}

float Animator::GetFloat(std::string_view name) const {
  const Value* v = Find(name);
  return v && v->type == AnimatorParameterType::Float ? v->f : 0;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (Value* v = Acquire(name, AnimatorParameterType::Int)) v->i = value;
}

int Animator::GetInteger(std::string_view name) const {
  const Value* v = Find(name);
  return v && v->type == AnimatorParameterType::Int ? v->i : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Value* v = Acquire(name, AnimatorParameterType::Bool)) v->b = value;
}

bool Animator::GetBool(std::string_view name) const {
  const Value* v = Find(name);
  return v && v->type == AnimatorParameterType::Bool && v->b;
}

void Animator::SetTrigger(const std::string& name) {
  if (Value* v = Acquire(name, AnimatorParameterType::Trigger)) v->b = true;
}

// Clearing this way leaves the consumed count alone; an unknown name is created as a clear
// trigger.
void Animator::ResetTrigger(const std::string& name) {
  if (Value* v = Acquire(name, AnimatorParameterType::Trigger)) v->b = false;
}

bool Animator::GetTrigger(std::string_view name) const {
  const Value* v = Find(name);
  return v && v->type == AnimatorParameterType::Trigger && v->b;
}

int Animator::TriggerConsumedCount(std::string_view name) const {
  const Value* v = Find(name);
  return v && v->type == AnimatorParameterType::Trigger ? v->consumed : 0;
}

// A trigger set twice between updates is consumed once, so its count rises by 1, not 2.
void Animator::Evaluate(float) {
  for (auto& v : values_)
    if (v.type == AnimatorParameterType::Trigger && v.b) {
      v.b = false;
      ++v.consumed;
    }
}

void Animator::OnEnable() {
  engine().Rendering().Animators().Add(this);
}

void Animator::OnDisable() {
  engine().Rendering().Animators().Remove(this);
}

}  // namespace platform
