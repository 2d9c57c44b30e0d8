// fuzz-seeds SOURCE_DIR OUT_DIR MAX_BYTES: the seed corpus of every fuzz target, from the game's own
// files and the examples in docs/, one folder per target. Inputs longer than MAX_BYTES are split into
// smaller documents of the same kind (a scene into one scene per root object, a template into one per
// child of its root), so the fuzzer starts from every kind of object at a size it runs fast.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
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

  Seeds data = seedsFor("data");
  for (const auto& entry : fs::recursive_directory_iterator(source / "assets"))
    if (entry.path().extension() == ".json") AddData(data, Read(entry.path()), maxBytes);
  for (const std::string& block : FencedBlocks(dataFormat, "json")) AddData(data, block, maxBytes);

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

  Seeds script = seedsFor("pointer-script");
  for (const auto& entry : fs::directory_iterator(source / "assets/input"))
    if (entry.path().extension() == ".txt") script.Add(Read(entry.path()));
  for (const std::string& block : FencedBlocks(Read(source / "docs/pointer-script.md"), "")) script.Add(block);

  for (const Seeds* s : {&data, &save, &prefs, &catalogue, &script})
    std::printf("fuzz-seeds: %d seeds in %s\n", s->count, s->folder.c_str());
  return 0;
}
