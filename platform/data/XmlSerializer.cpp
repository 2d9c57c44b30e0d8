/*
 * Does the text work beneath the XML serializer's templates: it turns a document into UTF-8 text,
 * decodes element text and refuses characters XML cannot carry. The parse options leave references
 * undecoded, so TextOf resolves them through DecodeReference and then passes the result to
 * Uncarriable, the check that is also applied before writing. Faults found in TextOf are thrown
 * with the field's path, and Deserialize turns them into its error message.
 */
#include "platform/data/XmlSerializer.h"

#include <cstdint>
#include <cstdio>
#include <sstream>

namespace platform {

namespace {

/// Whether XML 1.0 can carry the code point at all (its "Char" production).
bool IsXmlChar(uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

std::string CodePoint(uint32_t c) {
  char name[16];
  // Pads to at least four digits: 0 gives U+0000, 0x1F600 gives U+1F600.
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

/// Appends code point `c` as UTF-8.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // For example, 0xE9 splits into 3 and 0x29 and becomes the bytes C3 A9.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

/// The entity or character reference at the start of `text` (which begins with '&'), decoded into
/// `out`; returns its length, or 0 when it is none XML knows.
std::size_t DecodeReference(std::string_view text, std::string& out, uint32_t& codePoint) {
  const auto semicolon = text.find(';');
  // The highest code point, "&#x10FFFF;", has its semicolon at index 9, so the limit leaves room
  // for a few leading zeros and keeps a distant semicolon from counting.
  if (semicolon == std::string_view::npos || semicolon > 12) return 0;
  const std::string_view name = text.substr(1, semicolon - 1);
  const struct {
    std::string_view name;
    char value;
  } entities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
  for (const auto& e : entities)
    if (name == e.name) {
      codePoint = static_cast<unsigned char>(e.value);
      out += e.value;
      return semicolon + 1;
    }
  if (name.size() < 2 || name[0] != '#') return 0;
  // Only a lower-case x marks hexadecimal. In "&#X41;" the X is taken for a decimal digit and
  // refused.
  const bool hex = name[1] == 'x';
  const std::string_view digits = name.substr(hex ? 2 : 1);
  if (digits.empty()) return 0;
  uint32_t c = 0;
  for (char d : digits) {
    int v;
    if (d >= '0' && d <= '9') v = d - '0';
    else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
    else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
    else return 0;
    c = c * (hex ? 16 : 10) + static_cast<uint32_t>(v);
    // Tested after each digit, so `c` is at most 0x10FFFF before the next multiplication and
    // cannot overflow 32 bits.
    if (c > 0x10FFFF) return 0;
  }
  codePoint = c;
  if (!IsXmlChar(c)) return semicolon + 1;  // the caller refuses it by its code point
  AppendUtf8(out, c);
  return semicolon + 1;
}

}  // namespace

std::string XmlSerializer::ToText(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
  // pugixml writes a carriage return in text as it is, and every reader turns it into a line feed. The
  // serializer's own markup holds none (its line breaks are line feeds), so each one is text content.
  std::string text = out.str();
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    if (c == '\r')
      escaped += "&#xD;";
    else
      escaped += c;
  }
  return escaped;
}

std::string XmlSerializer::Uncarriable(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    uint32_t c;
    std::size_t length;
    // The lead byte fixes the length and the top bits of the code point. A continuation byte such
    // as 0x80, or anything from 0xF8 up, fits no case.
    if (b < 0x80) c = b, length = 1;
    else if ((b & 0xE0) == 0xC0) c = b & 0x1F, length = 2;
    else if ((b & 0xF0) == 0xE0) c = b & 0x0F, length = 3;
    else if ((b & 0xF8) == 0xF0) c = b & 0x07, length = 4;
    else return "byte " + std::to_string(i) + " is not UTF-8";
    // Stops a sequence cut off at the end of the text before the loop below would read past it.
    if (i + length > text.size()) return "byte " + std::to_string(i) + " is not UTF-8";
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return "byte " + std::to_string(i) + " is not UTF-8";
      c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are not UTF-8 either.
    static constexpr uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Indexed by length: the bytes C0 80 have length 2 and decode to 0, which is below 0x80, so
    // they are refused as overlong.
    if (c < kShortest[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
      return "byte " + std::to_string(i) + " is not UTF-8";
    if (!IsXmlChar(c)) return "the character " + CodePoint(c) + " at byte " + std::to_string(i) + " cannot be carried by XML";
    i += length;
  }
  return {};
}

std::string XmlSerializer::TextOf(pugi::xml_node element, const std::string& path) {
  std::string text;
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    // In CDATA an '&' is an ordinary character, so the value is taken without decoding.
    if (child.type() == pugi::node_cdata) {
      text += child.value();
      continue;
    }
    // Comments and nested elements are skipped, and the text on either side of them is joined.
    if (child.type() != pugi::node_pcdata) continue;
    const std::string_view raw = child.value();
    for (std::size_t i = 0; i < raw.size();) {
      if (raw[i] != '&') {
        text += raw[i++];
        continue;
      }
      uint32_t c = 0;
      const std::size_t used = DecodeReference(raw.substr(i), text, c);
      if (used == 0) Fail(path, "\"" + std::string(raw.substr(i, 12)) + "...\" holds an '&' that starts no reference XML knows");
      // A reference such as "&#0;" has a nonzero length but appended nothing, so it has to be
      // refused here; the check after the loop would not see it.
      if (!IsXmlChar(c)) Fail(path, "the reference \"" + std::string(raw.substr(i, used)) + "\" names " + CodePoint(c) + ", which XML cannot carry");
      i += used;
    }
  }
  // Covers the characters written directly. Byte positions in this message count from the start of
  // the decoded text, not of the file.
  if (const std::string why = Uncarriable(text); !why.empty()) Fail(path, why);
  return text;
}

std::string_view XmlSerializer::Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  // A non-blank character exists here, so the last search finds one. For " 42 " it takes 2 - 1 + 1
  // = 2 characters from index 1. The result is a view, so `text` must outlive it.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace platform
