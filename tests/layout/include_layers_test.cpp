// Every #include "..." of src/ must point along the layer table of
// cmake/layers.txt: to the includer's own layer, or to a layer that it names,
// directly or through the layers it names. A wrong include fails here with
// its file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct LayerTable {
  std::map<std::string, std::vector<std::string>> uses;  // layer -> layers it names
  // A header with a line of its own -> the only layers that may include it.
  std::map<std::string, std::vector<std::string>> privateHeaders;
  std::string error;
};

LayerTable ReadLayerTable(const fs::path& file) {
  LayerTable table;
  std::ifstream in(file);
  if (!in) {
    table.error = "cannot read " + file.string();
    return table;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      table.error = "no ':' in layer line \"" + line + "\"";
      return table;
    }
    const std::string name = line.substr(0, colon);
    std::vector<std::string>& names =
        name.ends_with(".h") ? table.privateHeaders[name] : table.uses[name];
    std::istringstream rest(line.substr(colon + 1));
    for (std::string used; rest >> used;) names.push_back(used);
  }
  for (const auto* lines : {&table.uses, &table.privateHeaders}) {
    for (const auto& [layer, names] : *lines) {
      for (const std::string& name : names) {
        if (!table.uses.count(name)) table.error = layer + " names unknown layer " + name;
      }
    }
  }
  return table;
}

// The layer that a path below src/ ("ui/line_list.h") belongs to: the
// longest layer name that is a leading folder of it; "" for none.
std::string LayerOf(const LayerTable& table, const std::string& path) {
  std::string best;
  for (const auto& entry : table.uses) {
    const std::string& layer = entry.first;
    if (path.size() > layer.size() && path.compare(0, layer.size(), layer) == 0 &&
        path[layer.size()] == '/' && layer.size() > best.size()) {
      best = layer;
    }
  }
  return best;
}

// The layers that code of `layer` may include: itself and all it names,
// followed through.
std::set<std::string> Reachable(const LayerTable& table, const std::string& layer) {
  std::set<std::string> seen{layer};
  std::vector<std::string> todo{layer};
  while (!todo.empty()) {
    std::string next = todo.back();
    todo.pop_back();
    auto it = table.uses.find(next);
    if (it == table.uses.end()) continue;
    for (const std::string& name : it->second) {
      if (seen.insert(name).second) todo.push_back(name);
    }
  }
  return seen;
}

struct Violation {
  std::string where;  // file:line
  std::string text;
};

// The includes of every source file under `src` that point against the table.
std::vector<Violation> CheckIncludes(const LayerTable& table, const fs::path& src) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Violation> violations;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string relative = fs::relative(file, src).generic_string();
    const std::string layer = LayerOf(table, relative);
    if (layer.empty()) continue;  // main.cpp, the top, may include anything
    const std::set<std::string> allowed = Reachable(table, layer);
    std::ifstream in(file);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch match;
      if (!std::regex_search(line, match, kInclude)) continue;
      const auto owners = table.privateHeaders.find(match[1].str());
      if (owners != table.privateHeaders.end()) {
        const std::vector<std::string>& only = owners->second;
        if (std::find(only.begin(), only.end(), layer) == only.end()) {
          violations.push_back({"src/" + relative + ":" + std::to_string(number),
                                layer + " includes " + match[1].str() + ", which only " +
                                    "its line's folders may: " + line});
        }
        continue;
      }
      const std::string target = LayerOf(table, match[1].str());
      if (target.empty() || allowed.count(target)) continue;
      violations.push_back({"src/" + relative + ":" + std::to_string(number),
                            layer + " includes " + target + ": " + line});
    }
  }
  return violations;
}

const fs::path kSource = TONARK_SOURCE_DIR;

TEST(IncludeLayers, EveryIncludeOfTheProgramFollowsTheLayerTable) {
  LayerTable table = ReadLayerTable(kSource / "cmake" / "layers.txt");
  ASSERT_EQ(table.error, "");
  for (const Violation& v : CheckIncludes(table, kSource / "src")) {
    ADD_FAILURE() << v.where << ": " << v.text;
  }
}

// The checker itself, on a small tree: a wrong arrow, a sub-folder layer
// reached from outside, and the includes that are fine.
TEST(IncludeLayers, FindsAWrongIncludeInAPlantedTree) {
  const fs::path root = fs::temp_directory_path() / ("tonark-layers-" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  };
  write("layers.txt", "# comment\nlow:\nlow/sub: low\nmid: low\ntop: mid low/sub\n");
  write("src/low/a.h", "#include \"low/b.h\"\n#include <vector>\n");
  write("src/low/b.h", "#include \"mid/c.h\"\n");                     // upward
  write("src/mid/c.cpp", "#include \"low/a.h\"\n\n#include \"low/sub/d.h\"\n");  // sub not named
  write("src/top/e.cpp", "#include \"low/a.h\"\n#include \"low/sub/d.h\"\n");     // fine
  write("src/main.cpp", "#include \"top/e.h\"\n");
  LayerTable table = ReadLayerTable(root / "layers.txt");
  ASSERT_EQ(table.error, "");
  std::vector<Violation> found = CheckIncludes(table, root / "src");
  fs::remove_all(root);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].where, "src/low/b.h:1");
  EXPECT_EQ(found[0].text, "low includes mid: #include \"mid/c.h\"");
  EXPECT_EQ(found[1].where, "src/mid/c.cpp:3");
}

// The real table: the screen toolkit includes nothing of the plot layer,
// and only the plot folders include the plot layer's state.
TEST(IncludeLayers, TheTableKeepsThePlotLayerToItself) {
  const fs::path root =
      fs::temp_directory_path() / ("tonark-plot-layers-" + std::to_string(::getpid()));
  fs::remove_all(root);
  auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path) << text;
  };
  write("src/ui/planted.cpp", "#include \"plotdev/plot_pen.h\"\n");
  write("src/datadialog/planted.cpp",
        "#include \"plotdev/plot_setup.h\"\n#include \"plotdev/plot_state.h\"\n");
  write("src/shell/planted.cpp", "#include \"plotdev/plot_state.h\"\n");
  write("src/plot/planted.cpp", "#include \"plotdev/plot_state.h\"\n");
  write("src/plotdev/planted.cpp", "#include \"plotdev/plot_state.h\"\n");
  write("src/ui/fine.cpp", "#include \"platform/screen_layout.h\"\n");
  LayerTable table = ReadLayerTable(kSource / "cmake" / "layers.txt");
  ASSERT_EQ(table.error, "");
  std::vector<Violation> found = CheckIncludes(table, root / "src");
  fs::remove_all(root);
  std::vector<std::string> where;
  for (const Violation& v : found) where.push_back(v.where);
  EXPECT_EQ(where, (std::vector<std::string>{"src/datadialog/planted.cpp:2",
                                             "src/shell/planted.cpp:1", "src/ui/planted.cpp:1"}));
}

}  // namespace
