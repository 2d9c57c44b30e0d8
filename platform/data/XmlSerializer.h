#pragma once

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "platform/data/FieldTraits.h"

namespace platform {

/// Record types to XML and back through their Fields, as a .NET-style serializer writes them: one
/// element per field in declaration order; a list field is a wrapper element holding one element per
/// item, named by the item type's `kXmlName`; an empty optional string is left out, an empty string is
/// an empty element. Strings read back exactly as written, white space included; characters XML cannot
/// carry (control characters other than tab, line feed and carriage return, and text that is not
/// UTF-8) are refused both ways.
class XmlSerializer {
 public:
  /// UTF-8 with a byte-order mark, an XML declaration, two-space indents, and the xsi and xsd
  /// namespace declarations on the root element. Nothing, with `error` naming the field, when a string
  /// holds a character XML cannot carry.
  template <class T>
  static std::optional<std::string> Serialize(const T& record, const char* rootName, std::string* error = nullptr) {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(rootName);
    root.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    root.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    try {
      Writer w{root, rootName};
      const_cast<T&>(record).Fields(w);
    } catch (const Fault& fault) {
      if (error) *error = fault.what;
      return std::nullopt;
    }
    return ToText(doc);
  }

  /// Missing elements keep their defaults. Returns false (and leaves `record` as read so far) when the
  /// text is not XML, its root element has another name, or a value is not of its field's type or holds
  /// a character XML cannot carry; `error` then says why and where.
  template <class T>
  static bool Deserialize(const std::string& text, T& record, const char* rootName, std::string* error = nullptr) {
    pugi::xml_document doc;
    const auto result = doc.load_buffer(text.data(), text.size(), kParseOptions);
    if (!result) {
      if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
      return false;
    }
    pugi::xml_node root = doc.child(rootName);
    if (!root) {
      if (error) *error = std::string("no root element ") + rootName;
      return false;
    }
    try {
      Reader r{root, rootName};
      record.Fields(r);
    } catch (const Fault& fault) {
      if (error) *error = fault.what;
      return false;
    }
    return true;
  }

 private:
  /// White space that is all of an element's text is kept; references are decoded by TextOf, which
  /// can tell a "&#0;" from the end of the text.
  static constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_escapes;

  struct Fault {
    std::string what;
  };
  [[noreturn]] static void Fail(const std::string& path, const std::string& what) { throw Fault{path + ": " + what}; }

  static std::string ToText(const pugi::xml_document& doc);
  /// Why XML cannot carry `text`, or empty when it can.
  static std::string Uncarriable(std::string_view text);
  /// An element's text, its character and entity references decoded; fails naming `path`.
  static std::string TextOf(pugi::xml_node element, const std::string& path);
  /// The text without the white space around it, as numbers and flags are read.
  static std::string_view Trimmed(std::string_view text);

  struct Writer {
    pugi::xml_node node;
    std::string path;
    template <class T>
    void operator()(const char* name, const T& value) {
      Write(node, path + "/" + name, name, value);
    }
    template <class T>
    static void Write(pugi::xml_node parent, const std::string& path, const char* name, const T& value) {
      if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (value) WriteText(parent.append_child(name), path, *value);
      } else if constexpr (std::is_same_v<T, std::string>) {
        WriteText(parent.append_child(name), path, value);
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
        for (std::size_t i = 0; i < value.size(); ++i)
          Write(list, path + "/" + E::kXmlName + "[" + std::to_string(i + 1) + "]", E::kXmlName, value[i]);
      } else if constexpr (HasFields<T>) {
        Writer nested{parent.append_child(name), path};
        const_cast<T&>(value).Fields(nested);
      } else {
        static_assert(kUnsupportedField<T>, "field type not supported by the XML serializer");
      }
    }
  };

  // An empty string is an empty element, "<name />", as .NET writes it; pugixml would write a
  // start and an end tag around an empty text.
  static void WriteText(pugi::xml_node element, const std::string& path, const std::string& text) {
    if (const std::string why = Uncarriable(text); !why.empty()) Fail(path, why);
    if (!text.empty()) element.text() = text.c_str();
  }

  struct Reader {
    pugi::xml_node node;
    std::string path;
    template <class T>
    void operator()(const char* name, T& value) {
      pugi::xml_node child = node.child(name);
      if (child) Read(child, path + "/" + name, value);
    }
    template <class T>
    static void Read(pugi::xml_node n, const std::string& path, T& value) {
      if constexpr (std::is_same_v<T, std::optional<std::string>> || std::is_same_v<T, std::string>) {
        value = TextOf(n, path);
      } else if constexpr (std::is_same_v<T, bool>) {
        const std::string text = TextOf(n, path);
        const std::string_view v = Trimmed(text);
        if (v == "true" || v == "1")
          value = true;
        else if (v == "false" || v == "0")
          value = false;
        else
          Fail(path, "expected true or false, not \"" + text + "\"");
      } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        const U v = Number<U>(n, path);
        if constexpr (kHasEnumInfo<T>) {
          if (std::cmp_less(v, 0) || std::cmp_greater_equal(v, EnumInfo<T>::kNames.size())) Fail(path, "enum value out of range");
        }
        value = static_cast<T>(v);
      } else if constexpr (std::is_arithmetic_v<T>) {
        value = Number<T>(n, path);
      } else if constexpr (VectorElement<T>::kIsVector) {
        using E = typename VectorElement<T>::Type;
        value.clear();
        for (pugi::xml_node item = n.child(E::kXmlName); item; item = item.next_sibling(E::kXmlName)) {
          E e{};
          Read(item, path + "/" + E::kXmlName + "[" + std::to_string(value.size() + 1) + "]", e);
          value.push_back(std::move(e));
        }
      } else if constexpr (HasFields<T>) {
        Reader nested{n, path};
        value.Fields(nested);
      } else {
        static_assert(kUnsupportedField<T>, "field type not supported by the XML serializer");
      }
    }
    /// The whole text as a number of type T, in T's range.
    template <class T>
    static T Number(pugi::xml_node n, const std::string& path) {
      const std::string text = TextOf(n, path);
      const std::string_view v = Trimmed(text);
      T out{};
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
      if (ec == std::errc::result_out_of_range) Fail(path, "\"" + text + "\" is out of range");
      bool valid = ec == std::errc() && end == v.data() + v.size() && !v.empty();
      if constexpr (std::is_floating_point_v<T>) valid = valid && std::isfinite(out);
      if (!valid)
        Fail(path, std::string(std::is_integral_v<T> ? "expected an integer" : "expected a number") + ", not \"" + text + "\"");
      return out;
    }
  };
};

}  // namespace platform
