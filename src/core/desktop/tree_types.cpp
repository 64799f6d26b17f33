/*
 * Ties the program's tree files to it on the desktop, with a MIME package that defines a type per
 * extension and a launcher that claims those types. Both texts walk kTreeExtensions and name the
 * types through TreeMimeType, which keeps them in step. RegisterTreeFileTypes passes them to
 * DesktopEntries together with the icon.
 */
#include "core/desktop/tree_types.h"

#include "core/desktop/desktop_file.h"

namespace ql::desktop {
namespace {

// The comments are copied into the XML unescaped, so they must not hold "&" or "<".
struct TypeTexts {
  std::string_view extension;
  const char* comment;
  const char* commentRu;
};

constexpr TypeTexts kTypes[] = {
    {"first", "Quillora tree file, first state", "Дерево статей Quillora: первоначальный вид"},
    {"last", "Quillora tree file, last good load",
     "Дерево статей Quillora: успешная последняя загрузка"},
    {"info", "Quillora tree file", "Дерево статей Quillora"},
    {"day", "Quillora tree file, daily copy", "Дерево статей Quillora: копия за день"},
    {"auto", "Quillora tree file, autosave copy", "Дерево статей Quillora: копия автосохранения"},
    {"tree", "Quillora tree backup", "Резервная копия дерева статей Quillora"},
};
// Only the counts are compared. The names must match as well, since an extension without a row
// here gets no mime-type element.
static_assert(std::size(kTypes) == kTreeExtensions.size());

// A tree file of the current format starts with the format mark -1, then
// the number of categories; the first category's record size, 24, follows,
// unless the tree is empty.
constexpr const char* kTreeMagic =
    "    <magic priority=\"60\">\n"
    "      <match type=\"string\" offset=\"0\" value=\"\\xff\\xff\\xff\\xff\">\n"
    "        <match type=\"little32\" offset=\"8\" value=\"24\"/>\n"
    "        <match type=\"little32\" offset=\"4\" value=\"0\"/>\n"
    "      </match>\n"
    "    </magic>\n";

} // namespace

std::string TreeMimeType(std::string_view extension) {
  return "application/x-quillora-" + std::string(extension);
}

std::string TreeMimePackage() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  for (const std::string_view extension : kTreeExtensions) {
    // The outer loop sets the order of the package; this one only finds the row with the texts.
    for (const TypeTexts& type : kTypes) {
      if (type.extension != extension)
        continue;
      xml += "  <mime-type type=\"" + TreeMimeType(extension) + "\">\n";
      xml += std::string("    <comment>") + type.comment + "</comment>\n";
      xml += std::string("    <comment xml:lang=\"ru\">") + type.commentRu + "</comment>\n";
      xml += std::string("    <icon name=\"") + kTreeIconName + "\"/>\n";
      // One extension is told by content, the others by name: "day" gets the glob "*.day". In the
      // magic, the outer match and either of the two inner ones must hold, a record size of 24 or
      // a category count of 0.
      if (extension == kMagicOnlyExtension)
        xml += kTreeMagic;
      else
        xml += "    <glob pattern=\"*." + std::string(extension) + "\"/>\n";
      xml += "  </mime-type>\n";
    }
  }
  return xml + "</mime-info>\n";
}

std::string TreeFilesDesktopEntry(const std::filesystem::path& programFile,
                                  const std::filesystem::path& baseDir) {
  std::string types;
  // Each type ends with ";", the last one too, as lists in desktop entries do.
  for (const std::string_view extension : kTreeExtensions)
    types += TreeMimeType(extension) + ";";
  // "%f" stands for the opened file and is added outside ExecArgument, which would double its "%"
  // and make it plain text. The two paths are quoted one by one, so a space in either does not
  // split it.
  return DesktopEntryText({
      {"Type", "Application"},
      {"Name", "Quillora"},
      {"GenericName", "Архив статей"},
      {"Comment", "Открыть дерево статей в программе Quillora"},
      {"Exec",
       ExecArgument(programFile.string()) + " --base " + ExecArgument(baseDir.string()) + " %f"},
      {"Icon", kTreeIconName},
      {"MimeType", types},
      {"NoDisplay", "true"},
      {"Terminal", "false"},
      {"Categories", "Office;"},
  });
}

void RegisterTreeFileTypes(DesktopEntries& desktop, const std::filesystem::path& baseDir,
                           const std::filesystem::path& programFile) {
  const std::filesystem::path icon = baseDir / "images" / "tree.ico";
  std::error_code error;
  // Without the icon or the desktop folders, files from an earlier start are left as they are.
  if (!desktop.available() || !std::filesystem::is_regular_file(icon, error))
    return;
  // A write that fails does not stop the steps after it.
  desktop.writeMimePackage(kTreeFilesId, TreeMimePackage());
  desktop.writeLauncher(kTreeFilesId, TreeFilesDesktopEntry(programFile, baseDir));
  desktop.installIcon(kTreeIconName, icon);
  // Comes last, because the databases are built from the files written above.
  desktop.refreshDatabases();
}

} // namespace ql::desktop
