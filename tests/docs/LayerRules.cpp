#include "tests/docs/LayerRules.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>

namespace layer_rules {

namespace fs = std::filesystem;

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

/// `path` is `folder` or lies inside it.
bool Inside(const std::string& path, const std::string& folder) {
  // The added slash keeps a sibling with a longer name out: `platform/corex/A.h` is not inside
  // `platform/core`.
  return path == folder || StartsWith(path, folder + "/");
}

// Returns the untrimmed text between neighbouring bars, so `| a | b |` gives " a " and " b ". Text
// outside the outer bars is dropped, and a row with fewer than two bars gives no cells.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::size_t at = row.find('|');
  while (at != std::string::npos) {
    const std::size_t next = row.find('|', at + 1);
    if (next == std::string::npos) break;
    cells.push_back(row.substr(at + 1, next - at - 1));
    at = next;
  }
  return cells;
}

/// The `quoted` names of a cell.
std::vector<std::string> Names(const std::string& cell) {
  // A cell without backquoted names gives an empty list, which is how a row says that its folder
  // builds on nothing.
  static const std::regex kName("`([^`]+)`");
  std::vector<std::string> names;
  for (std::sregex_iterator it(cell.begin(), cell.end(), kName), end; it != end; ++it) names.push_back((*it)[1]);
  return names;
}

std::string Trim(std::string s) {
  s.erase(0, s.find_first_not_of(" \t"));
  // For a blank string the search returns npos, and npos + 1 wraps to 0, so the result is empty.
  s.erase(s.find_last_not_of(" \t") + 1);
  return s;
}

/// Where a file stands in the layer table: the row folder it belongs to, or, for a test, the folder
/// its place under tests/ mirrors.
struct Place {
  // Set for a path under tests/ that has no row of its own. A file in tests/support, once that
  // folder has a row, is placed like a source file.
  bool test = false;
  std::optional<std::string> folder;  // empty: no row (a fault for sources, "tests only" for tests)
  std::string fault;                  // why the file has no row, when it should have one
};

class Classifier {
 public:
  explicit Classifier(const Rules& rules) {
    for (const auto& [folder, on] : rules.buildsOn) folders_.push_back(folder);
  }

  Place Of(const std::string& path) const {
    // The path's own row is tried before the tests/ prefix is stripped; otherwise tests/support
    // would be looked up as `support` and lose its row.
    if (auto row = RowOf(path); row.folder) return row;
    if (StartsWith(path, "tests/")) {
      // Drops the six characters of "tests/", so tests/platform/core/math_test.cpp is placed in
      // platform/core.
      Place mirrored = RowOf(path.substr(6));
      mirrored.test = true;
      mirrored.fault.clear();  // tests of no source folder (tests/docs) use only the test support
      return mirrored;
    }
    return RowOf(path);
  }

 private:
  Place RowOf(const std::string& path) const {
    Place place;
    // The longest matching folder wins: platform/core/Math.h lies inside both `platform` and
    // `platform/core` and goes to the latter.
    for (const auto& f : folders_)
      if (Inside(path, f) && (!place.folder || f.size() > place.folder->size())) place.folder = f;
    if (!place.folder) {
      place.fault = "lies in no folder of the layer table";
      return place;
    }
    // A folder with rows for some of its subfolders owns only its own files, not other subfolders.
    const std::string rest = path.substr(place.folder->size() + 1);
    // With rows for `platform` and `platform/core`, platform/newthing/Thing.cpp is a fault, while
    // platform/Types.cpp, with no further slash, stays in `platform`. A folder without rows below
    // it keeps its whole subtree.
    if (rest.find('/') != std::string::npos)
      for (const auto& f : folders_)
        if (StartsWith(f, *place.folder + "/")) {
          const std::string sub = *place.folder + "/" + rest.substr(0, rest.find('/'));
          place.fault = "folder " + sub + " has no row in the layer table";
          // Cleared only after `sub` has been built from it; the empty folder is what tells
          // callers to read `fault`.
          place.folder.reset();
          return place;
        }
    return place;
  }

  std::vector<std::string> folders_;
};

/// Every source file under the top-level folders of `root` (relative, sorted), so that sources in a
/// folder the table does not know are found too.
std::vector<std::string> SourceFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& top : fs::directory_iterator(root)) {
    const std::string name = top.path().filename().string();
    if (!top.is_directory() || name == "build" || name[0] == '.') continue;
    for (const auto& entry : fs::recursive_directory_iterator(top.path())) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".hpp" || ext == ".cpp"))
        files.push_back(fs::relative(entry.path(), root).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

std::set<std::string> Rules::Reach(const std::string& folder) const {
  std::set<std::string> reach;
  std::function<void(const std::string&)> visit = [&](const std::string& f) {
    // A folder is recorded before its row is followed, so a cycle ends here instead of recursing
    // forever.
    if (!reach.insert(f).second) return;
    if (auto it = buildsOn.find(f); it != buildsOn.end())
      for (const auto& on : it->second) visit(on);
  };
  visit(folder);
  return reach;
}

Rules ReadRules(const fs::path& root, const std::string& document, std::vector<Violation>& faults) {
  Rules rules;
  std::ifstream in(root / document);
  if (!in) {
    faults.push_back({document, 0, "cannot read the file"});
    return rules;
  }
  std::map<std::string, int> rowLine;
  std::string line;
  int number = 0;
  bool inSection = false, foldersSeen = false, librariesSeen = false;
  enum { None, Folders, Libraries } table = None;
  while (std::getline(in, line)) {
    ++number;
    // A deeper heading such as "### " does not match and leaves the section open, but like any
    // other line without a bar it ends the current table.
    if (StartsWith(line, "## ")) {
      inSection = Trim(line.substr(3)) == "Layers";
      table = None;
      continue;
    }
    if (!inSection) continue;
    if (!StartsWith(Trim(line), "|")) {
      table = None;
      continue;
    }
    const auto cells = Cells(Trim(line));
    if (cells.empty() || Trim(cells[0]).starts_with("---")) continue;
    // The first row after a break is taken as the header. An unknown header leaves `table` at
    // None, so the rows of other tables are passed over without a fault.
    if (table == None) {
      const std::string head = Trim(cells[0]);
      table = head == "folder" ? Folders : head == "outside library" ? Libraries : None;
      foldersSeen |= table == Folders;
      librariesSeen |= table == Libraries;
      continue;
    }
    if (table == Folders && cells.size() == 2) {
      const auto folder = Names(cells[0]);
      if (folder.size() != 1) {
        faults.push_back({document, number, "a row names one folder"});
        continue;
      }
      // A second row for the same folder replaces the first, along with its line number.
      rules.buildsOn[folder[0]] = Names(cells[1]);
      rowLine[folder[0]] = number;
    } else if (table == Libraries && cells.size() == 3) {
      rules.libraries.push_back({Trim(cells[0]), Names(cells[1]), Names(cells[2])});
    } else {
      faults.push_back({document, number, "a row of the wrong shape"});
    }
  }
  if (!foldersSeen) faults.push_back({document, 0, "no \"folder | builds on\" table under \"## Layers\""});
  if (!librariesSeen) faults.push_back({document, 0, "no \"outside library | headers | only in\" table under \"## Layers\""});

  // Checked after the whole document is read, because a row may name a folder whose own row comes
  // further down.
  for (const auto& [folder, on] : rules.buildsOn)
    for (const auto& o : on)
      if (!rules.buildsOn.count(o)) faults.push_back({document, rowLine[folder], folder + " builds on " + o + ", which has no row"});
  // A folder that reaches itself through another would let both include each other.
  for (const auto& [folder, on] : rules.buildsOn)
    for (const auto& o : on)
      if (rules.Reach(o).count(folder))
        faults.push_back({document, rowLine[folder], "a cycle: " + folder + " builds on " + o + ", which builds on " + folder});
  return rules;
}

std::vector<Violation> CheckIncludes(const fs::path& root, const Rules& rules) {
  std::vector<Violation> found;
  const Classifier classify(rules);
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  for (const std::string& path : SourceFiles(root)) {
    const fs::path file = root / path;
    const Place self = classify.Of(path);
    if (!self.test && !self.folder) {
      found.push_back({path, 0, self.fault});
      continue;
    }
    // What the file may include: its folder and all below it; a test also the test support and
    // the tests of those folders.
    std::set<std::string> may = self.folder ? rules.Reach(*self.folder) : std::set<std::string>{};
    std::set<std::string> mayTests = may;
    if (self.test) {
      for (const auto& f : rules.Reach("tests/support")) may.insert(f);
      if (!self.folder) mayTests.insert("");  // tests of no folder share their own helpers
    }
    const std::string mayText = self.folder ? *self.folder + " may include what it builds on" : "tests only use the test support";

    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, kInclude)) continue;
      const std::string header = m[2];
      if (m[1] == "<") {
        for (const auto& library : rules.libraries)
          for (const auto& prefix : library.headerPrefixes)
            if (StartsWith(header, prefix)) {
              const bool allowed = std::any_of(library.onlyIn.begin(), library.onlyIn.end(),
                                               [&](const std::string& f) { return Inside(path, f); });
              if (!allowed)
                found.push_back({path, number, "includes <" + header + ">: " + library.name + " is used only in " +
                                                   [&] {
                                                     std::string list;
                                                     for (const auto& f : library.onlyIn) list += (list.empty() ? "" : ", ") + f;
                                                     return list;
                                                   }()});
            }
        continue;
      }
      const Place target = classify.Of(header);
      std::string why;
      if (!target.test && !target.folder)
        why = target.fault;
      else if (target.test && !mayTests.count(target.folder.value_or("")))
        why = "a test helper of " + target.folder.value_or("tests") + ", outside what this file may use";
      else if (!target.test && !may.count(*target.folder))
        why = *target.folder + " is not below " + self.folder.value_or("tests") + " (" + mayText + ")";
      if (!why.empty()) found.push_back({path, number, "includes \"" + header + "\": " + why});
    }
  }
  return found;
}

std::vector<Violation> CheckFriends(const fs::path& root, const Rules& rules) {
  const Classifier classify(rules);
  const std::vector<std::string> files = SourceFiles(root);
  // Where each class is defined: a class or struct with a body or a base list on the line that names it.
  static const std::regex kDefinition(R"(^\s*(?:template\s*<.*>\s*)?(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?:[:{]|$))");
  static const std::regex kFriend(R"(^\s*friend\s+(?:class|struct)\s+(?:\w+::)*(\w+)\s*;)");
  std::map<std::string, std::set<std::string>> definedIn;  // class name -> folders
  for (const std::string& path : files) {
    const Place place = classify.Of(path);
    if (place.test || !place.folder) continue;
    std::ifstream in(root / path);
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (std::regex_search(line, m, kDefinition)) definedIn[m[1]].insert(*place.folder);
    }
  }
  std::vector<Violation> found;
  for (const std::string& path : files) {
    const Place self = classify.Of(path);
    if (self.test || !self.folder) continue;  // tests, and files the include check already refuses
    const std::set<std::string> may = rules.Reach(*self.folder);
    std::ifstream in(root / path);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch m;
      if (!std::regex_search(line, m, kFriend)) continue;
      const auto it = definedIn.find(m[1]);
      if (it == definedIn.end()) continue;  // not one of ours
      // A name defined in several folders is taken for the one this file may use.
      if (std::any_of(it->second.begin(), it->second.end(), [&](const std::string& f) { return may.count(f) > 0; })) continue;
      found.push_back({path, number, "friend " + std::string(m[1]) + ": a class of " + *it->second.begin() +
                                         ", which is not below " + *self.folder + "; give it an access type in " +
                                         *self.folder + " instead"});
    }
  }
  return found;
}

}  // namespace layer_rules
