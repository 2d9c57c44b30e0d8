#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "platform/data/FieldTraits.h"

namespace platform {

/// Record types to XML and back through their Fields, as a .NET-style serializer writes them: one
/// element per field in declaration order; a list field is a wrapper element holding one element per
/// item, named by the item type's `kXmlName`; an empty optional string is left out, an empty string is
/// an empty element.
class XmlSerializer {
 public:
  /// UTF-8 with a byte-order mark, an XML declaration, two-space indents, and the xsi and xsd
  /// namespace declarations on the root element.
  template <class T>
  static std::string Serialize(const T& record, const char* rootName) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(rootName);
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    Writer w{root};
    const_cast<T&>(record).Fields(w);
    return ToText(doc);
  }

  /// Missing elements keep their defaults. Returns false (and leaves `record` as read so far) when the
  /// text is not XML or its root element has another name; `error` then says why.
  template <class T>
  static bool Deserialize(const std::string& text, T& record, const char* rootName, std::string* error = nullptr) {
    pugi::xml_document doc;
    const auto result = doc.load_buffer(text.data(), text.size());
    if (!result) {
      if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
      return false;
    }
    pugi::xml_node root = doc.child(rootName);
    if (!root) {
      if (error) *error = std::string("no root element ") + rootName;
      return false;
    }
    Reader r{root};
    record.Fields(r);
    return true;
  }

 private:
  static std::string ToText(const pugi::xml_document& doc);

  struct Writer {
    pugi::xml_node node;
    template <class T>
    void operator()(const char* name, const T& value) {
      Write(node, name, value);
    }
    template <class T>
    static void Write(pugi::xml_node parent, const char* name, const T& value) {
      if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (value) WriteText(parent.append_child(name), *value);
      } else if constexpr (std::is_same_v<T, std::string>) {
        WriteText(parent.append_child(name), value);
      } else if constexpr (std::is_same_v<T, bool>) {
        parent.append_child(name).text() = value ? "true" : "false";
      } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
        if constexpr (std::is_enum_v<T>)
          parent.append_child(name).text() = static_cast<long long>(value);
        else
          parent.append_child(name).text() = value;
      } else if constexpr (VectorElement<T>::kIsVector) {
        using E = typename VectorElement<T>::Type;
        pugi::xml_node list = parent.append_child(name);
        for (const auto& e : value) Write(list, E::kXmlName, e);
      } else if constexpr (HasFields<T>) {
        Writer nested{parent.append_child(name)};
        const_cast<T&>(value).Fields(nested);
      } else {
        static_assert(kUnsupportedField<T>, "field type not supported by the XML serializer");
      }
    }
  };

  // An empty string is an empty element, "<name />", as .NET writes it; pugixml would write a
  // start and an end tag around an empty text.
  static void WriteText(pugi::xml_node element, const std::string& text) {
    if (!text.empty()) element.text() = text.c_str();
  }

  struct Reader {
    pugi::xml_node node;
    template <class T>
    void operator()(const char* name, T& value) {
      pugi::xml_node child = node.child(name);
      if (child) Read(child, value);
    }
    template <class T>
    static void Read(pugi::xml_node n, T& value) {
      if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        value = std::string(n.text().get());
      } else if constexpr (std::is_same_v<T, std::string>) {
        value = n.text().get();
      } else if constexpr (std::is_same_v<T, bool>) {
        value = n.text().as_bool();
      } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(n.text().as_llong());
      } else if constexpr (std::is_integral_v<T>) {
        value = static_cast<T>(n.text().as_llong());
      } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(n.text().as_double());
      } else if constexpr (VectorElement<T>::kIsVector) {
        using E = typename VectorElement<T>::Type;
        value.clear();
        for (pugi::xml_node item = n.child(E::kXmlName); item; item = item.next_sibling(E::kXmlName)) {
          E e{};
          Read(item, e);
          value.push_back(std::move(e));
        }
      } else if constexpr (HasFields<T>) {
        Reader nested{n};
        value.Fields(nested);
      } else {
        static_assert(kUnsupportedField<T>, "field type not supported by the XML serializer");
      }
    }
  };
};

}  // namespace platform
