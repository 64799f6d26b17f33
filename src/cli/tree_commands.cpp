/*
 * Implements the tree file commands: printing a tree as JSON or as an indented outline, checking
 * that it loads, and rebuilding it from menu.list. The first two go through loadOrReport and only
 * read the given file. The import takes the archive lock, builds a new tree in memory and replaces
 * the stored one only when the list was read without problems.
 */
#include "cli/tree_commands.h"

#include "cli/archive_write.h"
#include "cli/console_ui.h"
#include "cli/terminal_text.h"
#include "core/catalogue/tree_file.h"
#include "core/commands/history/tree_commands.h"
#include "core/files/atomic_file.h"
#include "core/state/main_state.h"
#include "core/text/cp1251.h"

#include <nlohmann/json.hpp>
#include <ostream>

namespace ql::cli {
namespace {

// Recurses through the children, so one call yields the whole subtree. The texts are converted
// because nlohmann::json holds strings as UTF-8 and dump throws on invalid bytes.
nlohmann::ordered_json nodeJson(const TreeNode& node) {
  nlohmann::ordered_json values = nlohmann::ordered_json::array();
  for (const auto& value : node.values())
    values.push_back(text::toUtf8(value));
  nlohmann::ordered_json children = nlohmann::ordered_json::array();
  for (int i = 0; i < node.childCount(); ++i)
    children.push_back(nodeJson(*node.child(i)));
  return {{"values", values},         {"image", node.imageIndex}, {"selected", node.selectedIndex},
          {"state", node.stateIndex}, {"data", node.data},        {"children", children}};
}

// depth must be 0 for a top node: it sets the indent, two blanks per level, and decides whether a
// node is shown as a group with its count or as an article with its file name.
void writeOutline(const TreeNode& node, int depth, std::ostream& out) {
  out << std::string(depth * 2, ' ') << PrintableText(node.value(ColTitle));
  if (depth < kArticleLevel) {
    out << " (" << PrintableText(node.value(ColCount)) << ")";
  } else {
    out << "  [" << PrintableText(node.value(ColFileName)) << "]";
    if (!node.value(ColState).empty())
      out << " mark " << PrintableText(node.value(ColState));
    if (!node.value(ColLook).empty())
      out << " viewed";
  }
  out << '\n';
  for (int i = 0; i < node.childCount(); ++i)
    writeOutline(*node.child(i), depth + 1, out);
}

// result is handed back as well as the verdict because DumpTree needs the format that was
// detected.
bool loadOrReport(TreeList& tree, TreeReadResult& result, const std::filesystem::path& file,
                  std::ostream& err) {
  result = LoadTreeFile(tree, file);
  if (!result.ok)
    err << "quillora-cli: " << file.string() << ": " << result.error << '\n';
  return result.ok;
}

} // namespace

int DumpTree(const std::filesystem::path& file, bool json, std::ostream& out, std::ostream& err) {
  TreeList tree;
  TreeReadResult result;
  if (!loadOrReport(tree, result, file, err))
    return 1;
  if (json) {
    nlohmann::ordered_json categories = nlohmann::ordered_json::array();
    for (int i = 0; i < tree.topCount(); ++i)
      categories.push_back(nodeJson(*tree.top(i)));
    const nlohmann::ordered_json document = {
        {"format", result.format == TreeFormat::Current ? "current" : "old"},
        {"categories", categories}};
    out << document.dump(2) << '\n';
    return 0;
  }
  for (int i = 0; i < tree.topCount(); ++i)
    writeOutline(*tree.top(i), 0, out);
  const StatusCounts counts = CountTree(tree);
  out << counts.categoriesText() << ", " << counts.subCategoriesText() << ", "
      << counts.articlesText() << '\n';
  return 0;
}

// The loaded tree is dropped; success prints nothing and shows only in the exit code.
int CheckTree(const std::filesystem::path& file, std::ostream& err) {
  TreeList tree;
  TreeReadResult result;
  return loadOrReport(tree, result, file, err) ? 0 : 1;
}

int ImportList(const std::filesystem::path& baseDir, std::ostream& out, std::ostream& err) {
  // Held to the end: a window started meanwhile waits rather than load a
  // tree that is being replaced.
  const ArchiveWrite write = LockArchiveForWriting(baseDir, err);
  if (!write.lock.held())
    return write.exitCode;
  MainState state;
  state.baseDir = baseDir;
  ConsoleUi ui(err);
  const MenuListImport result = ImportMenuList(state, ui);
  if (!result.imported) {
    err << "quillora-cli: " << (baseDir / "menu.list").string() << ": список не найден\n";
    return 1;
  }
  // A tree with gaps would lose articles if it replaced the stored one, so the command stops while
  // the file is still untouched.
  if (state.listImportProblems) {
    err << "quillora-cli: список импортирован с пропусками, дерево не сохранено\n";
    return 1;
  }
  try {
    // Serialized once, so the backup step and the write below work from the same bytes.
    const std::string bytes = SerializeTree(state.tree);
    // Must come before the write, while the previous tree is still on disk. An exception here
    // skips the write, and the old tree stays in place. The message appears only when a backup
    // path is returned.
    if (const auto backup = KeepTreeBeforeImport(state.treePath(), bytes, SystemClock().today()))
      out << "Прежнее дерево сохранено в \"" << backup->string() << "\"\n";
    files::writeFileAtomically(state.treePath(), bytes);
  } catch (const std::exception& error) {
    err << "quillora-cli: " << error.what() << '\n';
    return 1;
  }
  // The counts serve only the summary line, so they are brought up to date after the tree is
  // stored.
  UpdateStatusCounts(state);
  out << state.status.categoriesText() << ", " << state.status.subCategoriesText() << ", "
      << state.status.articlesText() << '\n';
  return 0;
}

} // namespace ql::cli
