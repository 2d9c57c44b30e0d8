#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

/// The layer rule of docs/architecture.md ("## Layers"): which folder may include which, and where
/// outside libraries may be used, read from the document's two tables and checked against the sources.
namespace layer_rules {

/// A broken rule, at a file (relative to the repository) and a line.
struct Violation {
  std::string file;
  int line = 0;
  std::string what;
};

struct OutsideLibrary {
  std::string name;
  std::vector<std::string> headerPrefixes;
  std::vector<std::string> onlyIn;  // folders, with their subfolders
};

struct Rules {
  /// Each folder and the folders its row says it builds on.
  std::map<std::string, std::vector<std::string>> buildsOn;
  std::vector<OutsideLibrary> libraries;

  /// The folder itself and everything it builds on, directly or through others.
  std::set<std::string> Reach(const std::string& folder) const;
};

/// Reads the tables of the "## Layers" section of `document` (a path relative to `root`). Faults of
/// the tables themselves (a missing table, a folder named but without a row, a cycle) go to `faults`.
Rules ReadRules(const std::filesystem::path& root, const std::string& document, std::vector<Violation>& faults);

/// Every include of every source file under the source folders of `root`, checked against `rules`.
std::vector<Violation> CheckIncludes(const std::filesystem::path& root, const Rules& rules);

/// Every `friend class` or `friend struct` of a source file that names a class defined only in folders
/// the file may not include: a friendship is an edge of the layer drawing as an include is.
std::vector<Violation> CheckFriends(const std::filesystem::path& root, const Rules& rules);

}  // namespace layer_rules
