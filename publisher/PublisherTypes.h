#pragma once

namespace platform {
class TypeRegistry;
}

namespace Korvell {

/// Registers the publisher start-up's component for the data files.
void RegisterPublisherTypes(platform::TypeRegistry& types);

}  // namespace Korvell
