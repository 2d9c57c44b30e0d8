/*
 * Writes small records to JSON and XML and reads them back, checking the exact text, the values
 * and the errors. Each record lists its members once in Fields, and the serialisers hand it a
 * visitor that either writes or fills them, so the order of the calls there is the order in the
 * output. Optional hooks run before a write and after a read. The XML half also checks which
 * characters are carried, which are refused, and how an error names the place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/JsonUtility.h"
#include "platform/data/XmlSerializer.h"

using namespace platform;

namespace {

struct Record {
  std::vector<std::string> keys;
  std::vector<int> values;
  // The hooks only count their calls, and neither counter is listed in Fields, so neither appears
  // in the output.
  int beforeWrites = 0;
  int afterReads = 0;
  template <class V>
  void Fields(V& v) {
    v("keys", keys);
    v("values", values);
  }
  void OnBeforeWrite() { ++beforeWrites; }
  void OnAfterRead() { ++afterReads; }
};

TEST(JsonUtilityTest, CompactFieldsInOrderWithHooks) {
  Record r;
  r.keys = {"g1", "g2"};
  r.values = {1500, 0};
  EXPECT_EQ(JsonUtility::ToJson(r), R"({"keys":["g1","g2"],"values":[1500,0]})");
  EXPECT_EQ(r.beforeWrites, 1);

  // A member missing from the text leaves the field at its default, and an unknown one is passed
  // over.
  Record back = JsonUtility::FromJson<Record>(R"({"values": [4], "extra": true})");
  EXPECT_TRUE(back.keys.empty());
  EXPECT_EQ(back.values, std::vector<int>{4});
  EXPECT_EQ(back.afterReads, 1);
  // Empty text is an error and does not give a default record.
  EXPECT_THROW(JsonUtility::FromJson<Record>("", "gamedata.json"), DataError);
  EXPECT_THROW(JsonUtility::FromJson<Record>(R"({"keys": 5})"), DataError);
}

struct Inner {
  bool on = false;
  std::vector<int64_t> counts;
  template <class V>
  void Fields(V& v) {
    v("on", on);
    v("counts", counts);
  }
};
struct Mixed {
  std::string name;
  int level = 0;
  std::vector<std::string> tags;
  Inner inner;
  std::vector<Inner> list;
  int beforeWrites = 0;
  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("level", level, Range{-5, 5});
    v("tags", tags);
    v("inner", inner);
    v("list", list);
  }
  void OnBeforeWrite() { ++beforeWrites; }
};

// Text written straight into a kept string is the document's own, byte for byte: escapes, UTF-8,
// the ends of the number ranges, empty lists and nested records; and bytes that are not UTF-8 fail
// as they do there.
TEST(JsonUtilityTest, TextWrittenIntoAKeptStringIsTheDocumentsOwn) {
  const std::string names[] = {"", "plain guid 0f3a-77", "quote \" and back\\slash", "tab\tnew\nline\x01\x1f",
                               "caf\xc3\xa9 \xe2\x82\xac \x7f /slash"};
  // Starts longer than some of the results, so a writer that failed to drop the old contents would
  // leave a tail behind.
  std::string text = "left over from before, longer than what follows";
  for (const std::string& name : names) {
    Mixed m;
    m.name = name;
    // The ends of int lie far outside the field's Range{-5, 5}, and both ways of writing must
    // treat them alike.
    m.level = name.empty() ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    m.tags = {name, "b"};
    m.inner = {true, {std::numeric_limits<int64_t>::min(), 0, std::numeric_limits<int64_t>::max()}};
    m.list = {{}, {false, {-1}}};
    const std::string document = JsonUtility::ToJson(m);
    JsonUtility::ToJson(m, text);
    EXPECT_EQ(text, document) << name;
    // One for each of the two writes. The record is made anew on every pass, so the count starts
    // from zero.
    EXPECT_EQ(m.beforeWrites, 2);
  }
  Mixed broken;
  broken.name = "\xff\xfe";
  EXPECT_THROW(JsonUtility::ToJson(broken), nlohmann::json::exception);
  EXPECT_THROW(JsonUtility::ToJson(broken, text), nlohmann::json::exception);
}

struct Entry {
  // Names the element for each item of a list, while the name passed to the visitor, "ShopItems",
  // names the element around them.
  static constexpr const char* kXmlName = "ItemEntry";
  // Absent and empty are different values: no value writes no element, an empty string writes an
  // empty one.
  std::optional<std::string> itemName;
  int price = 0;
  bool hasBought = false;
  template <class V>
  void Fields(V& v) {
    v("itemName", itemName);
    v("price", price);
    v("hasBought", hasBought);
  }
};
struct Catalogue {
  std::vector<Entry> list;
  template <class V>
  void Fields(V& v) {
    v("ShopItems", list);
  }
};

TEST(XmlSerializerTest, WritesTheDotNetShapeAndReadsItBack) {
  Catalogue c;
  c.list.push_back({"Hat", 50, true});
  c.list.push_back({std::nullopt, 7, false});
  const std::string xml = XmlSerializer::Serialize(c, "ItemDatabase").value();
  // The text opens with the three-byte UTF-8 byte order mark, so the comparison below starts at
  // offset 3.
  EXPECT_EQ(xml.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_EQ(xml.substr(3),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<ItemDatabase xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
            "  <ShopItems>\n"
            "    <ItemEntry>\n      <itemName>Hat</itemName>\n      <price>50</price>\n      <hasBought>true</hasBought>\n    </ItemEntry>\n"
            "    <ItemEntry>\n      <price>7</price>\n      <hasBought>false</hasBought>\n    </ItemEntry>\n"
            "  </ShopItems>\n"
            "</ItemDatabase>\n");
  Catalogue back;
  ASSERT_TRUE(XmlSerializer::Deserialize(xml, back, "ItemDatabase"));
  ASSERT_EQ(back.list.size(), 2u);
  EXPECT_EQ(back.list[0].itemName, "Hat");
  EXPECT_FALSE(back.list[1].itemName.has_value());
  EXPECT_EQ(back.list[1].price, 7);
  // An empty name is an empty element and reads back as empty, not as absent; markup in text is escaped.
  Catalogue odd;
  odd.list.push_back({"", 1, false});
  odd.list.push_back({"<Hat & \"Cap\">", 2, false});
  const std::string oddXml = XmlSerializer::Serialize(odd, "ItemDatabase").value();
  EXPECT_NE(oddXml.find("      <itemName />\n"), std::string::npos) << oddXml;
  EXPECT_NE(oddXml.find("<itemName>&lt;Hat &amp; \"Cap\"&gt;</itemName>"), std::string::npos) << oddXml;
  // The target still holds the two entries of the earlier read. A size of 2 afterwards shows that
  // reading replaces the list and does not append to it.
  ASSERT_TRUE(XmlSerializer::Deserialize(oddXml, back, "ItemDatabase"));
  ASSERT_EQ(back.list.size(), 2u);
  EXPECT_EQ(back.list[0].itemName, "");
  EXPECT_EQ(back.list[1].itemName, "<Hat & \"Cap\">");

  std::string error;
  // A root element with another name is refused, as is one that is never closed.
  EXPECT_FALSE(XmlSerializer::Deserialize("<Other/>", back, "ItemDatabase", &error));
  EXPECT_FALSE(XmlSerializer::Deserialize("<ItemDatabase>", back, "ItemDatabase", &error));
  EXPECT_FALSE(error.empty());
}

TEST(XmlSerializerTest, EveryStringXmlCanCarryReadsBackExactly) {
  // XML readers turn a raw carriage return into a line feed and may drop text that is only white
  // space, so these names come back exact only if the writer guards them.
  const std::string names[] = {" ", "   ", "\t", "\n", "\r", "\r\n", " \n\t ", "  padded  ", "line\r\nbreak\rmore",
                               "&amp; ]]> <!-- -->", "Şapka \xE2\x82\xAC \xF0\x9F\x9A\x81", "\xEF\xBF\xBD"};
  for (const std::string& name : names) {
    Catalogue c;
    c.list.push_back({name, 1, true});
    std::string error;
    const std::optional<std::string> xml = XmlSerializer::Serialize(c, "ItemDatabase", &error);
    ASSERT_TRUE(xml) << error;
    Catalogue back;
    ASSERT_TRUE(XmlSerializer::Deserialize(*xml, back, "ItemDatabase", &error)) << error << "\n" << *xml;
    ASSERT_EQ(back.list.size(), 1u);
    EXPECT_EQ(back.list[0].itemName, name) << *xml;
  }
}

TEST(XmlSerializerTest, CharactersXmlCannotCarryAreRefusedOnWriteAndOnRead) {
  // The explicit length keeps the zero byte inside the string; without it the text would end after
  // "a".
  const std::string unwritable[] = {std::string("a\0b", 3), "\x01", "bell\x07", "\x1F", "\xFF", "\xC0\x80",
                                    "\xED\xA0\x80", "\xEF\xBF\xBE", "cut\xE2\x82"};
  for (const std::string& name : unwritable) {
    Catalogue c;
    // A good entry comes first so that the path must point at the second. Positions in the path
    // count from 1, hence ItemEntry[2].
    c.list.push_back({"fine", 1, false});
    c.list.push_back({name, 2, false});
    std::string error;
    EXPECT_FALSE(XmlSerializer::Serialize(c, "ItemDatabase", &error));
    EXPECT_NE(error.find("ItemDatabase/ShopItems/ItemEntry[2]/itemName: "), std::string::npos) << error;
  }

  // Wraps a fragment as the only entry of a catalogue, so its errors are reported at ItemEntry[1].
  const auto entry = [](const std::string& inside) {
    return "<ItemDatabase><ShopItems><ItemEntry>" + inside + "</ItemEntry></ShopItems></ItemDatabase>";
  };
  const struct {
    std::string xml;
    // Only a part of the message, looked for anywhere in the error. Byte positions count from 0
    // within the element's text: after "raw" the bad character is at byte 3.
    const char* says;
  } unreadable[] = {
      {entry("<itemName>a&#0;b</itemName>"), "itemName: the reference \"&#0;\" names U+0000, which XML cannot carry"},
      {entry("<itemName>&#x1;</itemName>"), "names U+0001"},
      {entry("<itemName>&#xFFFE;</itemName>"), "names U+FFFE"},
      {entry("<itemName>&#99999999;</itemName>"), "starts no reference XML knows"},
      {entry("<itemName>&nbsp;</itemName>"), "starts no reference XML knows"},
      {entry("<itemName>a & b</itemName>"), "starts no reference XML knows"},
      {entry("<itemName>raw\x02</itemName>"), "the character U+0002 at byte 3 cannot be carried by XML"},
      {entry("<itemName>\xFF</itemName>"), "byte 0 is not UTF-8"},
      {entry("<price>abc</price>"), "ItemDatabase/ShopItems/ItemEntry[1]/price: expected an integer, not \"abc\""},
      {entry("<price>12abc</price>"), "expected an integer"},
      {entry("<price></price>"), "expected an integer"},
      {entry("<price>99999999999</price>"), "price: \"99999999999\" is out of range"},
      {entry("<hasBought>maybe</hasBought>"), "hasBought: expected true or false, not \"maybe\""},
  };
  for (const auto& c : unreadable) {
    Catalogue back;
    std::string error;
    EXPECT_FALSE(XmlSerializer::Deserialize(c.xml, back, "ItemDatabase", &error)) << c.xml;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.xml << "\n" << error;
  }
  // What .NET writes for the same values reads the same: references, CDATA, spaces around numbers.
  Catalogue back;
  ASSERT_TRUE(XmlSerializer::Deserialize(entry("<itemName>&#xD;&#10;&lt;<![CDATA[&x]]></itemName><price> 12 </price>"
                                               "<hasBought>1</hasBought>"),
                                         back, "ItemDatabase"));
  // The two references give the line break, &lt; gives "<", and inside CDATA the "&" stands for
  // itself and starts no reference.
  EXPECT_EQ(back.list.at(0).itemName, "\r\n<&x");
  EXPECT_EQ(back.list.at(0).price, 12);
  EXPECT_TRUE(back.list.at(0).hasBought);
}

}  // namespace
