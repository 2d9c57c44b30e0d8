#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/Targets.h"

namespace {

/// `levels` objects, each the only child of the one before.
std::string NestedChildren(int levels) {
  std::string text = "{\"objects\": [";
  for (int i = 0; i < levels; ++i) text += "{\"children\": [";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

/// Inputs that once crashed a reader, hung it or made it lose data, each replayed through its fuzz
/// target as the fuzzer runs it: the reader must refuse it (or take it) cleanly, saying why. An input
/// scripts/fuzz keeps in build/fuzz/crashes/ joins this table once its fault is mended.
struct Case {
  const char* target;
  std::string input;
  bool accepted;
  const char* says;  // part of the refusal; empty when accepted
};

/// The sprite of a dot with an empty first IDAT chunk (a length of 0, no data, no checksum), which
/// PNG allows: the reader copied zero bytes from a null pointer.
std::string DotWithEmptyIdat() {
  std::ifstream in(std::string(HF_SOURCE_DIR) + "/assets/sprites/ui/dot.png", std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t idat = png.find("IDAT");
  return png.empty() || idat == std::string::npos ? "" : png.insert(idat - 4, std::string("\0\0\0\0IDAT\0\0\0\0", 12));
}

/// A WAV file of 8-bit mono PCM whose data chunk claims `claimed` bytes and holds four.
std::string WavClaiming(uint32_t claimed) {
  std::string wav = std::string("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x22\x56\0\0\x01\0\x08\0data", 40);
  for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((claimed >> (8 * i)) & 0xFF));
  return wav + "\x10\x20\x30\x40";
}

const Case kCases[] = {
    // A number beyond a double's range ended every start with an uncaught exception.
    {"save", R"({"keys":["money"],"values":[1e400]})", false, "gamedata.json: /values/0: number out of range: 1e400"},
    {"data", R"({"type": "SaveableRuntimeIntVariable", "fields": {"_guid": "money", "_initialValue": 1e400}})", false,
     "/fields/_initialValue: number out of range: 1e400"},
    {"prefs", R"({"Coin": 1e400})", false, ""},
    // Integers past the int64 range read as negative numbers.
    {"prefs", R"({"Coin": 18446744073709551615})", false, ""},
    {"save", R"({"keys":["money"],"values":[18446744073709551615]})", false, "/values/0: integer 18446744073709551615 out of range"},
    // Deep nesting overflowed the stack (children 20,000 deep; 1,000 under the sanitizers; arrays 100,000 deep).
    {"data", NestedChildren(20000), false, "nested deeper than 256 levels"},
    {"data", NestedChildren(101), false, "objects nested deeper than 100 levels"},
    {"data", "{\"objects\": [{\"position\": " + std::string(100000, '[') + std::string(100000, ']') + "}]}", false,
     "arrays and objects nested deeper than 256 levels"},
    {"save", std::string(100000, '[') + std::string(100000, ']'), false, "nested deeper than 256 levels"},
    {"prefs", std::string(100000, '{'), false, ""},
    // An out-of-range mesh crashed the window's renderer.
    {"data", R"({"objects": [{"components": [{"type": "MeshRenderer", "fields": {"mesh": 100000000}}]}]})", false,
     "fields/mesh: enum value 100000000 out of range: 0 to "},
    {"data", R"({"objects": [{"components": [{"type": "Image", "fields": {"fillMethod": -1}}]}]})", false,
     "fields/fillMethod: enum value -1 out of range"},
    {"data", R"({"objects": [{"components": [{"type": "MeshRenderer", "fields": {"mesh": "Quad"}}]}]})", true, ""},
    // An absolute path after "asset:" read any file on the machine.
    {"data", R"({"objects": [{"template": "asset:/etc/hostname"}]})", false, "not a path inside the assets folder: an absolute path"},
    {"data", R"({"type": "LevelData", "fields": {"Levels": []}, "name": "x"})", true, ""},
    // A name of white space read back empty; a reference to NUL cut a name short.
    {"catalogue", "<ItemDatabase><ShopItems><ItemEntry><itemName>   </itemName></ItemEntry></ShopItems></ItemDatabase>", true, ""},
    {"catalogue", "<ItemDatabase><ShopItems><ItemEntry><itemName>Hat&#0;Cap</itemName></ItemEntry></ShopItems></ItemDatabase>",
     false, "names U+0000, which XML cannot carry"},
    {"catalogue", "<ItemDatabase><ShopItems><ItemEntry><itemName>\r\n</itemName></ItemEntry></ShopItems></ItemDatabase>", true, ""},
    // Pointer scripts with numbers beyond a double's range.
    {"pointer-script", "1e400 down 1 2\n", false, "script.txt: line 1: expected a time in seconds"},
    {"pointer-script", "0 down 1e400 2\n", false, "line 1: expected the pointer position"},
    // A negative pool size hung the game at every start; a level generator's tile count had no limit.
    {"live", R"({"type": "PickablePoolerSO", "fields": {"_maxSize": -5, "_prewarmCount": 20}})", false,
     ".json: /fields/_maxSize: integer -5 out of range: 0 to 10000"},
    {"live", R"({"objects": [{"components": [{"type": "LevelGenerationTrigger", "fields": {"_tileLength": 2000000000}}]}]})",
     false, "fields/_tileLength: integer 2000000000 out of range: 0 to 1000"},
    {"live", R"({"objects": [{"name": "Spinner", "components": [{"type": "ConstantRotator", "fields": {"Speed": 90}}]}]})", true, ""},
    // A broken catalogue is kept aside and the shop goes on with the shipped one.
    {"shop", "<ItemDatabase><ShopItems><ItemEntry><price>12x</price></ItemEntry></ShopItems></ItemDatabase>", false,
     "expected an integer"},
    {"shop", "<ItemDatabase><ShopItems><ItemEntry><itemName>Hat</itemName><price>5</price></ItemEntry></ShopItems></ItemDatabase>",
     true, ""},
#ifdef HF_FUZZ_MEDIA
    {"png", DotWithEmptyIdat(), true, ""},
    // A few bytes claiming 4 GB of samples made the mixer allocate them; a file of no known kind
    // left its stream open.
    {"wav", WavClaiming(0xFFFFFA20u), false, "its \"data\" chunk claims 4294965792 bytes where 4 are left"},
    {"wav", WavClaiming(4), true, ""},
    {"wav", "not a sound at all", false, "Unrecognized audio format"},
#endif
};

TEST(FuzzRegressionTest, EveryInputThatOnceBrokeAReaderIsNowRefusedCleanly) {
  for (const Case& c : kCases) {
    const fuzz::Target* target = fuzz::FindTarget(c.target);
    ASSERT_NE(target, nullptr) << c.target;
    const fuzz::Outcome outcome = target->run(c.input);
    const std::string shown = std::string(c.target) + ": " + c.input.substr(0, 120);
    EXPECT_EQ(outcome.accepted, c.accepted) << shown << "\n" << outcome.message;
    EXPECT_NE(outcome.message.find(c.says), std::string::npos) << shown << "\n" << outcome.message;
  }
}

}  // namespace
