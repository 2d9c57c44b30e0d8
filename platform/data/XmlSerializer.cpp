#include "platform/data/XmlSerializer.h"

#include <sstream>

namespace platform {

std::string XmlSerializer::ToText(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
  return out.str();
}

}  // namespace platform
