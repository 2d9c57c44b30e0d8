/*
 * Maps the type name "Korvell" in data files to the component class.
 */
#include "publisher/PublisherTypes.h"

#include "platform/data/TypeRegistry.h"
#include "publisher/Korvell.h"

namespace Korvell {

void RegisterPublisherTypes(platform::TypeRegistry& types) { types.Component<Korvell>("Korvell"); }

}  // namespace Korvell
