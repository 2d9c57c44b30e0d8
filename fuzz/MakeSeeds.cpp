// fuzz-seeds SOURCE_DIR OUT_DIR MAX_BYTES: the seed corpus of every fuzz target, from the game's own
// files and the examples in docs/, one folder per target. Inputs longer than MAX_BYTES are split into
// smaller documents of the same kind (a scene into one scene per root object, a template into one per
// child of its root), so the fuzzer starts from every kind of object at a size it runs fast.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DataError.h"
#include "platform/data/Json.h"
#include "platform/persistence/Files.h"

namespace fs = std::filesystem;
using platform::Files;
using platform::Json;

namespace {

struct Seeds {
  fs::path folder;
  int count = 0;
  void Add(const std::string& text) {
    if (text.empty()) return;
    if (!Files::WriteAllText(folder / ("seed-" + std::to_string(++count)), text)) {
      std::fprintf(stderr, "fuzz-seeds: cannot write %s\n", folder.c_str());
      std::exit(1);
    }
  }
};

std::string Read(const fs::path& file) {
  auto text = Files::ReadAllText(file);
  if (!text) {
    std::fprintf(stderr, "fuzz-seeds: cannot read %s\n", file.c_str());
    std::exit(1);
  }
  return *text;
}

/// The fenced blocks of a Markdown file whose info string is `language` (empty: untagged ones).
std::vector<std::string> FencedBlocks(const std::string& markdown, const std::string& language) {
  std::vector<std::string> blocks;
  std::size_t at = 0;
  while ((at = markdown.find("```", at)) != std::string::npos) {
    const std::size_t lineEnd = markdown.find('\n', at);
    if (lineEnd == std::string::npos) break;
    const std::string info = markdown.substr(at + 3, lineEnd - at - 3);
    const std::size_t close = markdown.find("\n```", lineEnd);
    if (close == std::string::npos) break;
    if (info == language) blocks.push_back(markdown.substr(lineEnd + 1, close - lineEnd));
    at = close + 4;
  }
  return blocks;
}

/// The inline code spans of a Markdown file that start with `prefix`.
std::vector<std::string> InlineCode(const std::string& markdown, const std::string& prefix) {
  std::vector<std::string> spans;
  for (std::size_t at = 0; (at = markdown.find("`" + prefix, at)) != std::string::npos;) {
    const std::size_t close = markdown.find('`', at + 1);
    if (close == std::string::npos) break;
    spans.push_back(markdown.substr(at + 1, close - at - 1));
    at = close + 1;
  }
  return spans;
}

/// A data file as seeds: whole when small, else split by what it holds.
void AddData(Seeds& seeds, const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) {
    seeds.Add(text);
    return;
  }
  Json doc;
  try {
    doc = platform::ParseJson(text, "seed");
  } catch (const platform::DataError&) {
    return;
  }
  std::function<void(const Json&)> addObject = [&](const Json& object) {
    const std::string scene = Json{{"objects", Json::array({object})}}.dump();
    if (scene.size() <= maxBytes) {
      seeds.Add(scene);
      return;
    }
    // Too big as a whole: the object without its children, then each child on its own.
    Json bare = object;
    bare.erase("children");
    if (bare.dump().size() < maxBytes) seeds.Add(Json{{"objects", Json::array({bare})}}.dump());
    if (auto children = object.find("children"); children != object.end() && children->is_array())
      for (const Json& child : *children) addObject(child);
  };
  if (doc.is_object() && doc.contains("objects") && doc["objects"].is_array())
    for (const Json& object : doc["objects"]) addObject(object);
  else if (doc.is_object() && doc.contains("root"))
    addObject(doc["root"]);
}

/// A WAV file of 32 frames of PCM (floats at 32 bits), a few bytes in all.
std::string ShortWav(int bits, int channels) {
  const int frames = 32, rate = 22050, block = bits / 8 * channels, data = frames * block;
  std::string wav;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  wav += "RIFF";
  put(36 + data, 4);
  wav += "WAVEfmt ";
  put(16, 4);
  put(bits == 32 ? 3 : 1, 2);  // PCM, or IEEE floats
  put(channels, 2);
  put(rate, 4);
  put(rate * block, 4);
  put(block, 2);
  put(bits, 2);
  wav += "data";
  put(data, 4);
  for (int i = 0; i < data; ++i) wav.push_back(static_cast<char>(i * 37));
  return wav;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: fuzz-seeds SOURCE_DIR OUT_DIR MAX_BYTES\n");
    return 2;
  }
  const fs::path source = argv[1], out = argv[2];
  const std::size_t maxBytes = std::stoul(argv[3]);
  auto seedsFor = [&](const char* target) {
    Seeds seeds{out / target};
    fs::remove_all(seeds.folder);
    fs::create_directories(seeds.folder);
    return seeds;
  };
  const std::string dataFormat = Read(source / "docs/data-format.md");

  // The live target starts from the same documents as the data target, to run them in the game.
  Seeds data = seedsFor("data"), live = seedsFor("live");
  for (Seeds* s : {&data, &live}) {
    for (const auto& entry : fs::recursive_directory_iterator(source / "assets"))
      if (entry.path().extension() == ".json") AddData(*s, Read(entry.path()), maxBytes);
    for (const std::string& block : FencedBlocks(dataFormat, "json")) AddData(*s, block, maxBytes);
  }

  Seeds save = seedsFor("save");
  for (const std::string& span : InlineCode(dataFormat, "{\"keys\"")) save.Add(span);
  save.Add(R"({"keys":[],"values":[]})");

  // The key-value store's keys, as the docs list them in quotes.
  Seeds prefs = seedsFor("prefs");
  {
    const std::size_t from = dataFormat.find("in the key-value store");
    const std::string paragraph = dataFormat.substr(from, dataFormat.find("\n\n", from) - from);
    Json keys = Json::object();
    int value = 0;
    for (std::size_t at = 0; (at = paragraph.find('"', at)) != std::string::npos;) {
      const std::size_t close = paragraph.find('"', at + 1);
      if (close == std::string::npos) break;
      keys[paragraph.substr(at + 1, close - at - 1)] = value++;
      at = close + 1;
    }
    prefs.Add(keys.dump(2));
    prefs.Add("{}");
  }

  Seeds catalogue = seedsFor("catalogue");
  catalogue.Add(Read(source / "Base/Scripts/Systems/ShopSystem/StreamingFiles/XML/item_data.xml"));
  for (const std::string& block : FencedBlocks(dataFormat, "xml")) catalogue.Add(block);

  // The shop's file handling starts from the same catalogues as its XML reader.
  Seeds shop = seedsFor("shop");
  shop.Add(Read(source / "Base/Scripts/Systems/ShopSystem/StreamingFiles/XML/item_data.xml"));
  for (const std::string& block : FencedBlocks(dataFormat, "xml")) shop.Add(block);
  shop.Add("<ItemDatabase><ShopItems/></ItemDatabase>");

  // Pictures and sounds of the game and the tests; the small ones, as the fuzzer runs them fast.
  Seeds png = seedsFor("png"), wav = seedsFor("wav");
  for (const char* folder : {"assets/sprites", "tests"})
    for (const auto& entry : fs::recursive_directory_iterator(source / folder))
      if (entry.path().extension() == ".png" && entry.file_size() <= 16384) png.Add(Read(entry.path()));
  for (const auto& entry : fs::recursive_directory_iterator(source / "assets/audio"))
    if (entry.path().extension() == ".wav") wav.Add(Read(entry.path()));
  for (const auto& [bits, channels] : {std::pair{8, 1}, std::pair{16, 2}, std::pair{32, 1}})
    wav.Add(ShortWav(bits, channels));

  Seeds script = seedsFor("pointer-script");
  for (const auto& entry : fs::directory_iterator(source / "assets/input"))
    if (entry.path().extension() == ".txt") script.Add(Read(entry.path()));
  for (const std::string& block : FencedBlocks(Read(source / "docs/pointer-script.md"), "")) script.Add(block);

  for (const Seeds* s : {&data, &live, &save, &prefs, &catalogue, &shop, &script, &png, &wav})
    std::printf("fuzz-seeds: %d seeds in %s\n", s->count, s->folder.c_str());
  return 0;
}
