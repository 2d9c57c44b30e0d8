#pragma once

#include <functional>
#include <string>
#include <variant>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

/// The constant argument an authored listener, a button or a call by name passes to an operation.
using OperationArg = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

enum class ArgKind { None, Bool, Int, Float, String, Object };

/// An operation that data may call on a registered type by name.
struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  /// Calls the operation on an object of the registered type; a missing argument passes the type's default.
  std::function<void(Object&, const OperationArg&)> call;
};

}  // namespace platform
