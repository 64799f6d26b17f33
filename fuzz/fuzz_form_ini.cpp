// form.ini keeps the tree's sort state and the browser options. Whatever it
// holds, the restored state is one the program can have, it leaves the tree
// whole, and storing it again gives back the same state.
#include "core/catalogue/tree_ops.h"
#include "core/commands/life/startup.h"
#include "core/files/ini_file.h"
#include "core/state/main_state.h"
#include "core/viewer/browser_options.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Builds 21 nodes: three categories, three sections in each and one article in each section, such
// as "b10" with the file "b10.html". The titles are out of order on purpose of sorting: they mix
// letter case, and "10" and "9" compare differently as text and as numbers.
void buildTree(ql::TreeList& tree) {
  for (const char* category : {"b", "A", "c"}) {
    ql::TreeNode* c = tree.appendTop();
    c->setValue(ql::ColTitle, category);
    for (const char* sub : {"z", "10", "9"}) {
      ql::TreeNode* s = tree.appendChild(c);
      s->setValue(ql::ColTitle, sub);
      ql::TreeNode* a = tree.appendChild(s);
      a->setValue(ql::ColTitle, std::string(category) + sub);
      a->setValue(ql::ColFileName, std::string(category) + sub + ".html");
    }
  }
  ql::RecountTree(tree);
}

// Sorting the titles takes the tree's order out of the comparison. Repeats stay in, as "z" occurs
// under each category, so a lost or doubled title still shows.
std::vector<std::string> titlesOf(const ql::TreeList& tree) {
  std::vector<std::string> titles;
  tree.forEachNode(
      [&](const ql::TreeNode* node) { titles.emplace_back(node->value(ql::ColTitle)); });
  std::sort(titles.begin(), titles.end());
  return titles;
}

// An enum variable can hold a number that has no name, so the value is compared with each name in
// turn.
bool knownDirection(ql::SortDirection direction) {
  return direction == ql::SortDirection::None || direction == ql::SortDirection::Up ||
         direction == ql::SortDirection::Down;
}

void checkSortState(const ql::IniFile& form) {
  using ql::fuzz::require;
  ql::MainState state;
  buildTree(state.tree);
  const auto before = titlesOf(state.tree);
  ql::RestoreSortState(state, form);
  require(titlesOf(state.tree) == before, "sorting keeps every node");
  for (const int column : {ql::ColTitle, ql::ColCount})
    require(knownDirection(state.tree.sortDirection(column)), "a known sort direction");

  ql::IniFile stored;
  ql::StoreSortState(state, stored);
  // A second, freshly built tree has seen nothing of the first restore, so a matching direction
  // must have come through the serialized text.
  ql::MainState restarted;
  buildTree(restarted.tree);
  ql::RestoreSortState(restarted, ql::IniFile::parse(stored.serialize()));
  for (const int column : {ql::ColTitle, ql::ColCount})
    require(restarted.tree.sortDirection(column) == state.tree.sortDirection(column),
            "a stored sort state comes back");
}

// The round trip starts from the restored options, not from the form: a value that the restore
// replaced need not come back, but what it settled on must survive storing, serializing and
// parsing.
void checkBrowserOptions(const ql::IniFile& form) {
  using ql::fuzz::require;
  const ql::BrowserOptions options = ql::RestoreBrowserOptions(form);
  require(std::any_of(std::begin(ql::kPageEncodings), std::end(ql::kPageEncodings),
                      [&](const char* name) { return options.defaultEncoding == name; }),
          "the encoding is one of those offered");
  ql::IniFile stored;
  ql::StoreBrowserOptions(options, stored);
  require(ql::RestoreBrowserOptions(ql::IniFile::parse(stored.serialize())) == options,
          "stored options come back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The length is passed along, so zero bytes in the input reach the parser instead of ending the
  // text.
  const ql::IniFile form =
      ql::IniFile::parse(std::string(reinterpret_cast<const char*>(data), size));
  checkSortState(form);
  checkBrowserOptions(form);
  return 0;
}
