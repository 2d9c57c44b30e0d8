/*
 * Turns JSON values into fields, references and event listeners, and handles the authored
 * listeners of events from reading to writing to calling. The helpers check a value's shape and
 * range before it is stored and report the exact path on failure. An authored listener is resolved
 * to a target, a type and an operation when it is read, so a call needs no lookup by name, only a
 * search for the matching component.
 */
#include "platform/data/JsonReader.h"

#include <cstring>

#include "platform/data/TypeRegistry.h"

namespace platform {

JsonReader::JsonReader(const Json& object, const std::string& file, std::string path, RefResolver* resolver,
                       const TypeRegistry* types)
    : object_(object), file_(file), path_(std::move(path)), resolver_(resolver), types_(types) {
  if (!object_.is_object()) Fail(path_, "expected an object");
}

// Must run after Fields, which fills visited_. With fields "speed" and "size", a member "sped"
// fails at the reader's path plus "/sped".
void JsonReader::Finish() const {
  if (lenient_) return;
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    bool known = false;
    for (const char* name : visited_)
      if (it.key() == name) {
        known = true;
        break;
      }
    if (!known) Fail(path_ + "/" + it.key(), "unknown field \"" + it.key() + "\"");
  }
}

// Never returns null. A DataError from loading the referenced data is rethrown at this field's
// path with the inner message kept, so the text shows both the reference and the fault behind it.
Object* JsonReader::ResolveObject(const std::string& reference, const std::string& path) {
  if (!resolver_) Fail(path, "references cannot be used here");
  Object* o;
  try {
    o = resolver_->Resolve(reference);
  } catch (const DataError& e) {
    Fail(path, "reference \"" + reference + "\" failed to load: " + e.what());
  }
  if (!o) Fail(path, "reference \"" + reference + "\" names nothing");
  return o;
}

double JsonReader::ReadNumber(const Json& j, const std::string& path, double limit) const {
  if (!j.is_number()) Fail(path, "expected a number");
  // Written as a negated range test so that NaN fails too. For a float field the limit is about
  // 3.4e38, so 1e39 is refused instead of becoming infinity.
  const double v = j.get<double>();
  // The parser keeps numbers finite; a float field cannot hold every double.
  if (!(v >= -limit && v <= limit)) Fail(path, "number " + j.dump() + " out of range for the field");
  return v;
}

void JsonReader::ReadFloats(const Json& j, float* out, int count, const std::string& path) {
  if (!j.is_array() || static_cast<int>(j.size()) != count)
    Fail(path, "expected an array of " + std::to_string(count) + " numbers");
  for (int i = 0; i < count; ++i)
    out[i] = static_cast<float>(ReadNumber(j[i], path + "/" + std::to_string(i), std::numeric_limits<float>::max()));
}

// Four numbers are a quaternion in x, y, z, w order, while the constructor takes w first; [0, 0,
// 0, 2] normalises to the identity. Anything else must be three Euler angles, so a wrong count is
// reported as "expected an array of 3 numbers".
Quat JsonReader::ReadRotation(const Json& j, const std::string& path) {
  if (j.is_array() && j.size() == 4) {
    Vec4 q;
    ReadFloats(j, &q[0], 4, path);
    return glm::normalize(Quat(q.w, q.x, q.y, q.z));
  }
  Vec3 euler;
  ReadFloats(j, &euler[0], 3, path);
  return math::Euler(euler);
}

void JsonReader::ReadEvent(const Json& j, EngineEventBase& event, const std::string& path) {
  if (!j.is_array()) Fail(path, "expected an array of listeners");
  event.Authored().clear();
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string at = path + "/" + std::to_string(i);
    const Json& l = j[i];
    if (!l.is_object()) Fail(at, "expected a listener object");
    // Listener members are checked here and not through Finish, so a lenient reader refuses
    // unknown ones too.
    for (auto it = l.begin(); it != l.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "operation" && it.key() != "argument")
        Fail(at + "/" + it.key(), "unknown field \"" + it.key() + "\"");
    auto member = [&](const char* name) -> const Json& {
      auto it = l.find(name);
      if (it == l.end() || !it->is_string()) Fail(at + "/" + name, std::string("expected a string \"") + name + "\"");
      return *it;
    };
    AuthoredListener listener;
    Object* target = ResolveObject(member("target").get<std::string>(), at + "/target");
    // A component target is stored as its game object; InvokeAuthored finds the component again by
    // type.
    if (auto* c = dynamic_cast<Component*>(target)) target = &c->gameObject();
    listener.target = target;
    const std::string typeName = member("component").get<std::string>();
    listener.type = types_ ? types_->Find(typeName) : nullptr;
    if (!listener.type) Fail(at + "/component", "unknown type \"" + typeName + "\"");
    // A scene object is accepted without checking that it has such a component; if it has none at
    // call time, nothing is called.
    if (!dynamic_cast<GameObject*>(target) && !listener.type->isInstance(*target))
      Fail(at + "/target", "the target is neither a scene object nor a " + typeName);
    const std::string opName = member("operation").get<std::string>();
    listener.operation = listener.type->FindOperation(opName);
    if (!listener.operation) Fail(at + "/operation", typeName + " has no operation \"" + opName + "\"");
    // Without this member the argument stays at the variant's first alternative, which tells
    // InvokeAuthored to pass on the event's own value.
    if (auto a = l.find("argument"); a != l.end()) {
      const std::string ap = at + "/argument";
      switch (listener.operation->arg) {
        case ArgKind::Bool:
          if (!a->is_boolean()) Fail(ap, "expected true or false");
          listener.argument = a->get<bool>();
          break;
        case ArgKind::Int:
          listener.argument = ReadInteger<int>(*a, ap);
          break;
        case ArgKind::Float:
          listener.argument = static_cast<float>(ReadNumber(*a, ap, std::numeric_limits<float>::max()));
          break;
        case ArgKind::String:
          if (!a->is_string()) Fail(ap, "expected a string");
          listener.argument = a->get<std::string>();
          break;
        case ArgKind::Object:
          if (!a->is_string()) Fail(ap, "expected a reference string");
          listener.argument = Ref<Object>(ResolveObject(a->get<std::string>(), ap));
          break;
        case ArgKind::None:
          Fail(ap, opName + " takes no argument");
      }
    }
    event.Authored().push_back(std::move(listener));
  }
}

Json JsonWriter::WriteEvent(const EngineEventBase& event) {
  Json a = Json::array();
  for (const auto& l : event.Authored()) {
    Json e = Json::object();
    e["target"] = l.target && resolver_ ? Json(resolver_->Describe(*l.target.Get())) : Json(nullptr);
    e["component"] = l.type ? l.type->name : "";
    e["operation"] = l.operation ? l.operation->name : "";
    // The empty alternative writes no "argument" member, which ReadEvent turns back into the empty
    // alternative.
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, Ref<Object>>) {
            if (v && resolver_) e["argument"] = resolver_->Describe(*v.Get());
          } else if constexpr (!std::is_same_v<V, std::monostate>) {
            e["argument"] = v;
          }
        },
        l.argument);
    a.push_back(std::move(e));
  }
  return a;
}

void EngineEventBase::InvokeAuthored(const OperationArg& dynamic) const {
  // Copy the count: a listener may add authored listeners only through data, never mid-call.
  for (std::size_t i = 0; i < authored_.size(); ++i) {
    const AuthoredListener& l = authored_[i];
    Object* target = l.target.Get();
    if (!target || !l.operation) continue;
    // An argument fixed in the data wins over the event's value. With no fixed argument, an
    // operation taking a Float gets `dynamic`, and one taking none gets the empty argument.
    const bool passDynamic = l.argument.index() == 0 && l.operation->arg != ArgKind::None;
    const OperationArg& argument = passDynamic ? dynamic : l.argument;
    auto* object = dynamic_cast<GameObject*>(target);
    if (!object) {
      l.operation->call(*target, argument);  // a data asset
      continue;
    }
    for (const auto& c : object->Components()) {
      if (!l.type->isInstance(*c)) continue;
      l.operation->call(*c, argument);
      // Only the first matching component is called, and leaving the loop here means the list is
      // not walked further after the call.
      break;
    }
  }
}

}  // namespace platform
