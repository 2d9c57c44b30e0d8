/*
 * Tests the shop through its catalogue file: a test writes XML, lets the shop singleton load it,
 * performs purchases or edits, and compares the whole file with the expected text. The Entry and
 * Catalogue helpers build that text, so they double as input and as the definition of the saved
 * form. In-memory state and logged messages are checked beside the file, since a change can reach
 * memory without reaching disk. A catalogue must be in place before the shop is first created,
 * because creation loads it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Base/BaseTypes.h"
#include "Base/Scripts/Systems/Pooling/PoolingSystem.h"
#include "Base/Scripts/Systems/ShopSystem/ShippedCatalogue.h"
#include "Base/Scripts/Systems/ShopSystem/ShopItem.h"
#include "Base/Scripts/Systems/ShopSystem/ShopManager.h"
#include "platform/persistence/Files.h"
#include "platform/data/XmlSerializer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "tests/support/EngineFixture.h"

using namespace platform;
using testing_support::EngineFixture;
namespace fs = std::filesystem;

namespace {

// The first three bytes are the UTF-8 byte order mark. They belong to the expected output, because
// the tests compare entire files and not parsed content.
const std::string kHead =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<ItemDatabase xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";

// The name goes in unescaped, so a caller can place raw XML such as a character reference in it. A
// name with reserved characters would have to be escaped by the caller.
std::string Entry(const std::string& name, int price, bool bought) {
  return "    <ItemEntry>\n      <itemName>" + name + "</itemName>\n      <price>" + std::to_string(price) +
         "</price>\n      <hasBought>" + (bought ? "true" : "false") + "</hasBought>\n    </ItemEntry>\n";
}
// With no entries the list is one self-closing element and not an open and close pair, matching
// what the serializer writes.
std::string Catalogue(const std::vector<std::string>& entries) {
  if (entries.empty()) return kHead + "  <ShopItems />\n</ItemDatabase>\n";
  std::string text = kHead + "  <ShopItems>\n";
  for (const auto& e : entries) text += e;
  return text + "  </ShopItems>\n</ItemDatabase>\n";
}

class ShopTest : public EngineFixture {
 protected:
  void RegisterTypes(TypeRegistry& types) override { RegisterBaseTypes(types); }
  // Joined as plain text, so CATALOGUE_PATH has to bring its own separator. The path operator
  // would discard the left side if the right side were absolute.
  fs::path Path() const { return AppDataDir().string() + ShopManager::CATALOGUE_PATH; }
  // A failed ASSERT here returns from this helper only; the calling test carries on.
  void WriteCatalogue(const std::string& text) { ASSERT_TRUE(Files::WriteAllText(Path(), text)); }
  // An unreadable file yields a marker that matches no catalogue, so a comparison fails with a
  // readable message.
  std::string File() const { return Files::ReadAllText(Path()).value_or("<none>"); }
  /// The shop over a catalogue file with these entries.
  ShopManager& Shop(const std::vector<std::string>& entries) {
    // Written before Instance() because the shop reads the file when it is created. If a shop
    // already existed, this text would not be loaded by Instance(); the size check is there to
    // notice such a mismatch.
    WriteCatalogue(Catalogue(entries));
    ShopManager* shop = ShopManager::Instance();
    EXPECT_EQ(shop->itemDB.list.size(), entries.size());
    // Drops whatever loading logged, so that tests count only the messages of their own calls.
    log().Clear();
    return *shop;
  }
};

TEST_F(ShopTest, TheFileIsWrittenInTheSerializersFormByteForByte) {
  ShopManager& shop = Shop({});
  EXPECT_TRUE(shop.itemDB.list.empty());
  ASSERT_TRUE(shop.SaveItems());
  EXPECT_EQ(File(), Catalogue({})) << "an empty catalogue is an empty ShopItems element";

  // No SaveItems call follows: adding and removing each write the file themselves.
  ASSERT_TRUE(shop.AddItem({"Hat", 50, false}));
  ASSERT_TRUE(shop.AddItem({"Cape", 1200, true}));
  EXPECT_EQ(File(), Catalogue({Entry("Hat", 50, false), Entry("Cape", 1200, true)}));
  ASSERT_TRUE(shop.RemoveItem("Hat"));
  ASSERT_TRUE(shop.RemoveItem("Cape"));
  EXPECT_EQ(File(), Catalogue({}));
  EXPECT_TRUE(shop.itemDB.list.empty()) << "and reads back as an empty list";
}

// Each of the three entries leaves out different elements: the first has only a price, the second
// only a name, the third nothing.
TEST_F(ShopTest, MissingElementsReadAsTheirDefaults) {
  WriteCatalogue(
      "<ItemDatabase><ShopItems><ItemEntry><price>5</price></ItemEntry>"
      "<ItemEntry><itemName>Hat</itemName></ItemEntry><ItemEntry/></ShopItems></ItemDatabase>");
  ShopManager& shop = *ShopManager::Instance();
  ASSERT_EQ(shop.itemDB.list.size(), 3u);
  EXPECT_FALSE(shop.itemDB.list[0].itemName.has_value());
  EXPECT_EQ(shop.itemDB.list[0].price, 5);
  EXPECT_EQ(shop.itemDB.list[1].itemName, "Hat");
  EXPECT_EQ(shop.itemDB.list[1].price, 0);
  EXPECT_FALSE(shop.itemDB.list[2].hasBought);
  ASSERT_TRUE(shop.SaveItems());
  EXPECT_EQ(File(), Catalogue({"    <ItemEntry>\n      <price>5</price>\n      <hasBought>false</hasBought>\n    </ItemEntry>\n",
                               Entry("Hat", 0, false),
                               "    <ItemEntry>\n      <price>0</price>\n      <hasBought>false</hasBought>\n    </ItemEntry>\n"}))
      << "a name that is absent stays absent";

  WriteCatalogue("<ItemDatabase/>");
  // Loading replaces the list and does not append to it: the three entries from before are gone.
  ASSERT_TRUE(shop.LoadItems());
  EXPECT_TRUE(shop.itemDB.list.empty()) << "no ShopItems element is an empty list";
  EXPECT_EQ(log().Count(LogLevel::Warning) + log().Count(LogLevel::Error), 0);
}

TEST_F(ShopTest, TwoItemsOfOneNameBuyAndRemoveOnlyTheFirstAndAreBothFound) {
  ShopManager& shop = Shop({Entry("Coin", 1, false), Entry("Hat", 10, false), Entry("Hat", 20, false)});
  ASSERT_TRUE(shop.BuyItem("Hat"));
  // The logged index counts from zero: Coin is 0, so the first Hat is 1.
  EXPECT_EQ(log().CountText("Aradığın item listenin => 1. indexinde"), 1);
  EXPECT_EQ(File(), Catalogue({Entry("Coin", 1, false), Entry("Hat", 10, true), Entry("Hat", 20, false)}));

  const std::vector<ItemEntry> both = shop.FindItemsByName("Hat");
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].price, 10);
  EXPECT_EQ(both[1].price, 20);
  EXPECT_TRUE(shop.FindItemsByName("hat").empty()) << "names are case-sensitive";

  // The first Hat goes from 10 to 15 and the second stays at 20. Removing by name then drops the
  // 15 one, which leaves Coin and the Hat at 20 in the file.
  ASSERT_TRUE(shop.AddCostToItem("Hat", 5));
  EXPECT_EQ(shop.itemDB.list[1].price, 15);
  EXPECT_EQ(shop.itemDB.list[2].price, 20);
  ASSERT_TRUE(shop.RemoveItem("Hat"));
  EXPECT_EQ(File(), Catalogue({Entry("Coin", 1, false), Entry("Hat", 20, false)}));
}

// The unsaved price rise works as a detector: memory holds 15 and the file 10, so a save by any of
// the failing calls would show up as 15 in the file.
TEST_F(ShopTest, ANameThatIsNotThereChangesAndSavesNothing) {
  ShopManager& shop = Shop({Entry("Hat", 10, false)});
  ASSERT_TRUE(shop.AddCostToItem("Hat", 5));  // in memory only, until something saves
  const std::string before = File();
  EXPECT_EQ(before, Catalogue({Entry("Hat", 10, false)}));
  log().Clear();
  EXPECT_FALSE(shop.ReturnItemIndex("Nope").has_value());
  EXPECT_FALSE(shop.BuyItem("Nope"));
  EXPECT_FALSE(shop.RemoveItem("Nope"));
  EXPECT_FALSE(shop.AddCostToItem("Nope", 1));
  EXPECT_EQ(File(), before) << "not saved, or the raised price would be in the file";
  EXPECT_EQ(shop.itemDB.list.size(), 1u);
  EXPECT_EQ(shop.itemDB.list[0].price, 15);
  EXPECT_TRUE(log().Entries().empty()) << "a failed lookup logs nothing";

  engine().Quit();
  EXPECT_EQ(File(), Catalogue({Entry("Hat", 15, false)})) << "quitting saves";
}

TEST_F(ShopTest, ShopButtonsTakeThePriceAndBuy) {
  Shop({Entry("Hat", 10, false), Entry("Cape", 75, false)});
  GameObject* button = Create("Button");
  // The object is inactive while the component is added, so itemName is set before activation.
  // Activation is what looks up the price; with the name set later the lookup would miss Cape.
  button->SetActive(false);
  auto* cape = button->AddComponent<ShopItem>();
  cape->itemName = "Cape";
  button->SetActive(true);
  EXPECT_EQ(cape->price, 75);
  EXPECT_EQ(log().CountText("Aradığın item listenin => 1. indexinde"), 1);
  cape->OnItemBought();
  EXPECT_EQ(File(), Catalogue({Entry("Hat", 10, false), Entry("Cape", 75, true)}));

  GameObject* other = Create("Other");
  other->SetActive(false);
  auto* unknown = other->AddComponent<ShopItem>();
  unknown->itemName = "Crown";
  unknown->price = 3;
  // Two activations give two log lines, and the price of 3 set by hand survives both failed
  // lookups.
  for (int i = 0; i < 2; ++i) {
    other->SetActive(true);
    other->SetActive(false);
  }
  EXPECT_EQ(log().CountText("Bu isme ait bir Item database de bulunamadı"), 2) << "each time it becomes active";
  EXPECT_EQ(unknown->price, 3);
}

// Nothing here calls Instance() before the load, so the shop that is counted came from the
// button's own lookup. The click then goes through the onClick entry in the scene data to the
// purchase.
TEST_F(ShopTest, AShopButtonInASceneMakesTheShopWhenTheSceneGoesLive) {
  WriteCatalogue(Catalogue({Entry("Hat", 10, false)}));
  WriteAsset("build.json", R"({"scenes": ["scenes/S.json"]})");
  WriteAsset("scenes/S.json", R"({"objects": [{"name": "HatButton", "components": [
    {"type": "ShopItem", "fields": {"itemName": "Hat", "itemUI": "hat"}},
    {"type": "Button", "fields": {"onClick": [{"target": "#hat", "component": "ShopItem", "operation": "OnItemBought"}]}}],
    "id": "hat"}]})");
  engine().Scenes().ReadBuildOrder();
  ASSERT_NE(engine().Scenes().Load(0), nullptr);
  EXPECT_EQ(engine().FindObjectOfType<ShopItem>()->price, 10);
  EXPECT_EQ(engine().CountObjectsOfType<ShopManager>(), 1);
  engine().FindObjectOfType<Button>()->OnClick().Invoke();
  EXPECT_EQ(File(), Catalogue({Entry("Hat", 10, true)}));
}

TEST_F(ShopTest, TheShopIsFoundOrMadeOnce) {
  WriteCatalogue(Catalogue({}));
  auto* placed = Create("Shop")->AddComponent<ShopManager>();
  EXPECT_EQ(ShopManager::Instance(), placed);
  // Destroyed at once, so the next Instance() cannot find the placed shop and has to make a new
  // one.
  engine().DestroyImmediate(placed->gameObject());
  ShopManager* made = ShopManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().Name(), "ShopManager");
  EXPECT_EQ(ShopManager::Instance(), made);
  EXPECT_EQ(engine().CountObjectsOfType<ShopManager>(), 1);
}

TEST_F(ShopTest, ItemsComeFromThePoolingServiceAndTheLineWhenThereIsNone) {
  ShopManager& shop = Shop({});
  shop.CreateItemFromPool("Hat");
  EXPECT_EQ(log().CountText("Bu isimde bir Item Pool'da yok!"), 1) << "no pooling service";
  log().Clear();

  WriteAsset("templates/Hat.json", R"({"root": {"name": "Hat"}})");
  auto* pool = Create("Pool")->AddComponent<PoolingSystem>();
  SourceObjects hats;
  hats.ID = "Hat";
  hats.SourcePrefab = engine().Assets().LoadTemplate("templates/Hat.json");
  // Two clones and no growth: one successful request should leave exactly one clone active and one
  // idle.
  hats.MinNumberOfObject = 2;
  hats.AllowGrow = false;
  pool->SourceObjects.push_back(hats);
  Step();  // the pool starts and makes its clones
  shop.CreateItemFromPool("Hat");
  shop.CreateItemFromPool("Crown");
  // A clone that is handed out becomes active, so adding up the active flags counts the successful
  // requests. Only Hat counts; Crown has no kind in the pool.
  int handedOut = 0;
  for (const auto& clone : pool->Kind("Hat")->clones) handedOut += clone->ActiveSelf();
  EXPECT_EQ(handedOut, 1);
  EXPECT_TRUE(log().Entries().empty()) << "a kind the pool does not have is not an error";
}

// No catalogue is written first, so creating the shop takes the missing-file path.
TEST_F(ShopTest, AMissingCatalogueStartsFromTheShippedOne) {
  ShopManager& shop = *ShopManager::Instance();
  EXPECT_EQ(log().Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log().Contains(Path().string() + " is missing; starting from the shipped catalogue"));
  ItemDatabase shipped;
  ASSERT_TRUE(XmlSerializer::Deserialize(std::string(ShippedCatalogue()), shipped, "ItemDatabase"));
  ASSERT_FALSE(shipped.list.empty());
  ASSERT_EQ(shop.itemDB.list.size(), shipped.list.size());
  EXPECT_FALSE(Files::Exists(Path())) << "nothing is written until something changes";

  const std::string first = *shipped.list[0].itemName;
  // The purchase causes the first write, and it stores the full shipped list with one flag
  // changed, not just the bought item.
  ASSERT_TRUE(shop.BuyItem(first)) << "later calls work on the shipped items";
  shipped.list[0].hasBought = true;
  EXPECT_EQ(File(), XmlSerializer::Serialize(shipped, "ItemDatabase"));
}

TEST_F(ShopTest, ABrokenCatalogueIsKeptAsideAndTheShopGoesOn) {
  // Five ways to be unusable: cut off mid-document, wrong root element, empty file, a reference to
  // character zero, which XML forbids, and a price that is not a number.
  const std::string broken[] = {"<ItemDatabase><ShopItems>", "<Other/>", "", Catalogue({Entry("Cut&#0;Short", 1, false)}),
                                Catalogue({"    <ItemEntry><price>lots</price></ItemEntry>\n"})};
  for (const std::string& text : broken) {
    SCOPED_TRACE(text);
    WriteCatalogue(text);
    log().Clear();
    // Each round adds a new shop, so each text meets a shop with no catalogue yet; the round ends
    // by destroying it.
    auto* shop = Create("Shop")->AddComponent<ShopManager>();
    EXPECT_EQ(shop->itemDB.list.size(), 4u) << "the shipped catalogue";
    ASSERT_EQ(log().Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log().Contains("shop catalogue " + Path().string() + ": ")) << log().Entries()[0].text;
    EXPECT_TRUE(log().Contains("starting from the shipped catalogue"));
    EXPECT_FALSE(Files::Exists(Path()));
    // The unusable file must survive under the corrupt- prefix with its content unchanged, while
    // the normal path is left free.
    bool kept = false;
    for (const auto& e : fs::directory_iterator(Path().parent_path()))
      if (e.path().filename().string().rfind("item_data.xml.corrupt-", 0) == 0 && Files::ReadAllText(e.path()) == text) kept = true;
    EXPECT_TRUE(kept);

    // Broken again under a shop that has a catalogue: it keeps the one it has.
    ASSERT_TRUE(shop->AddItem({"Mine", 1, false}));
    WriteCatalogue(text);
    EXPECT_FALSE(shop->LoadItems());
    // Four shipped items plus Mine make five; a fallback to the shipped list would show four.
    EXPECT_EQ(shop->itemDB.list.size(), 5u);
    EXPECT_TRUE(log().Contains("the shop keeps the catalogue it had"));
    engine().DestroyImmediate(shop->gameObject());
    // Clears the set-aside copies and the saved catalogue, so the next round can only find files
    // it produced itself.
    for (const auto& e : fs::directory_iterator(Path().parent_path())) fs::remove(e.path());
  }
}

TEST_F(ShopTest, AFailedWriteLeavesTheOldFileAndKeepsTheChangeInMemory) {
  ShopManager& shop = Shop({Entry("Hat", 10, false)});
  // Block the temporary file's name so the write cannot even begin.
  fs::create_directory(Path().string() + ".tmp-" + std::to_string(::getpid()));
  // False reports the failed save, not a refused purchase: the item is already marked as bought in
  // memory.
  EXPECT_FALSE(shop.BuyItem("Hat"));
  EXPECT_EQ(File(), Catalogue({Entry("Hat", 10, false)}));
  EXPECT_TRUE(shop.itemDB.list[0].hasBought);
  EXPECT_EQ(log().Count(LogLevel::Error), 1);
  EXPECT_TRUE(log().Contains(Path().string() + " cannot be written"));
  // With the name free again, a plain save writes the purchase that was kept in memory. The name
  // must match the temporary one the writer uses, process id included, or the block has no effect.
  fs::remove(Path().string() + ".tmp-" + std::to_string(::getpid()));
  ASSERT_TRUE(shop.SaveItems());
  EXPECT_EQ(File(), Catalogue({Entry("Hat", 10, true)}));
}

// U+0007 is a control character that XML 1.0 does not allow, even as a reference. The item still
// joins the list, giving two in memory against one in the file. The index in the message counts
// from one, so ItemEntry[2] is the new item after Hat.
TEST_F(ShopTest, ANameXmlCannotCarryIsNotWrittenAndStaysInMemory) {
  ShopManager& shop = Shop({Entry("Hat", 10, false)});
  EXPECT_FALSE(shop.AddItem({std::string("Bell\x07"), 5, false}));
  EXPECT_EQ(File(), Catalogue({Entry("Hat", 10, false)}));
  EXPECT_EQ(shop.itemDB.list.size(), 2u);
  EXPECT_TRUE(log().Contains("cannot be written (ItemDatabase/ShopItems/ItemEntry[2]/itemName: the character U+0007"))
      << log().Entries().at(0).text;
}

// Ties the embedded catalogue to the XML file in the source tree: editing one without the other
// fails here. Needs no engine, only HF_SOURCE_DIR from the build.
TEST(ShippedCatalogueTest, IsTheRepositorysFileAndInTheSerializersForm) {
  const auto file = Files::ReadAllText(fs::path(HF_SOURCE_DIR) / "Base/Scripts/Systems/ShopSystem/StreamingFiles/XML/item_data.xml");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(*file, ShippedCatalogue());
  ItemDatabase shipped;
  ASSERT_TRUE(XmlSerializer::Deserialize(*file, shipped, "ItemDatabase"));
  EXPECT_EQ(XmlSerializer::Serialize(shipped, "ItemDatabase"), *file) << "as the shop itself would write it";
}

}  // namespace
