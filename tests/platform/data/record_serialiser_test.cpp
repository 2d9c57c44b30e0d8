#include <gtest/gtest.h>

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

  Record back = JsonUtility::FromJson<Record>(R"({"values": [4], "extra": true})");
  EXPECT_TRUE(back.keys.empty());
  EXPECT_EQ(back.values, std::vector<int>{4});
  EXPECT_EQ(back.afterReads, 1);
  EXPECT_THROW(JsonUtility::FromJson<Record>("", "gamedata.json"), DataError);
  EXPECT_THROW(JsonUtility::FromJson<Record>(R"({"keys": 5})"), DataError);
}

struct Entry {
  static constexpr const char* kXmlName = "ItemEntry";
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
  const std::string xml = XmlSerializer::Serialize(c, "ItemDatabase");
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
  const std::string oddXml = XmlSerializer::Serialize(odd, "ItemDatabase");
  EXPECT_NE(oddXml.find("      <itemName />\n"), std::string::npos) << oddXml;
  EXPECT_NE(oddXml.find("<itemName>&lt;Hat &amp; \"Cap\"&gt;</itemName>"), std::string::npos) << oddXml;
  ASSERT_TRUE(XmlSerializer::Deserialize(oddXml, back, "ItemDatabase"));
  ASSERT_EQ(back.list.size(), 2u);
  EXPECT_EQ(back.list[0].itemName, "");
  EXPECT_EQ(back.list[1].itemName, "<Hat & \"Cap\">");

  std::string error;
  EXPECT_FALSE(XmlSerializer::Deserialize("<Other/>", back, "ItemDatabase", &error));
  EXPECT_FALSE(XmlSerializer::Deserialize("<ItemDatabase>", back, "ItemDatabase", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
