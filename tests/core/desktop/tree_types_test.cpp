/*
 * Registers the tree file types in a temporary data folder and checks the MIME package, the
 * launcher and the icons that come out. The first tests compare text and recorded icon requests.
 * The later ones hand the written files to the desktop's own command line tools and are skipped
 * where a tool is not installed. Each test that expects output first writes images/tree.ico,
 * because registration does nothing without it.
 */
#include "core/catalogue/tree_file.h"
#include "core/commands/desktop/desktop_commands.h"
#include "core/desktop/browser_buttons.h"
#include "core/desktop/desktop_file.h"
#include "core/desktop/tree_types.h"
#include "core/desktop/xdg_desktop_entries.h"
#include "support/temp_dir.h"
#include "support/tree_builder.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace ql::desktop {
namespace {

namespace fs = std::filesystem;

// The shell looks the name up in its PATH and exits with 0 when it finds it; all output is thrown
// away.
bool haveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The command's standard output, and its exit code.
std::pair<std::string, int> run(const std::string& command) {
  std::string out;
  // Standard error is merged into the same stream, so a validator's complaints end up in the text
  // that a failing test prints.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr)
    return {"", -1};
  std::array<char, 512> buffer{};
  // A line longer than 511 characters arrives in several pieces, which are simply joined again.
  while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
    out += buffer.data();
  // pclose gives a wait status, where 0 stands for a normal exit with code 0. Callers should only
  // compare it with 0, and the -1 of a failed popen fails that comparison too.
  return {out, ::pclose(pipe)};
}

// The converter given to entries makes no image. It records the size and the name of the folder
// the PNG would go to, for example "16 mimetypes", and reports success. The order of the members
// matters: data needs dir, and entries needs data.
struct TreeTypesFixture : ::testing::Test {
  test::TempDir dir;
  fs::path data = dir / "data";
  std::vector<std::string> converted;
  XdgDesktopEntries entries{data, [this](const fs::path&, const fs::path& png, int size) {
                              converted.push_back(std::to_string(size) + " " +
                                                  png.parent_path().filename().string());
                              return true;
                            }};
  // The space in the name makes the quoting in the Exec line count.
  fs::path base = dir / "my base";
  fs::path program = dir / "bin" / "quillora";
};

TEST_F(TreeTypesFixture, NothingWithoutTheTreeIcon) {
  fs::create_directories(base / "images");
  RegisterTreeFileTypes(entries, base, program);
  // Not even the data folder is made, so a base without the icon leaves no trace on the user's
  // desktop.
  EXPECT_FALSE(fs::exists(data));
}

TEST_F(TreeTypesFixture, PackageLauncherAndIcon) {
  dir.write("my base/images/tree.ico", "ico");
  RegisterTreeFileTypes(entries, base, program);
  EXPECT_EQ(test::readBytes(data / "mime/packages/quillora-tree-files.xml"), TreeMimePackage());
  const auto launcher = entries.readLauncher(kTreeFilesId);
  ASSERT_TRUE(launcher);
  EXPECT_EQ(DesktopEntryValue(*launcher, "MimeType"),
            "application/x-quillora-first;application/x-quillora-last;application/x-quillora-info;"
            "application/x-quillora-day;application/x-quillora-auto;application/x-quillora-tree;");
  // The base folder is quoted because of its space, while %f stays outside the quotes as a field
  // code for the file manager to replace with the opened file.
  EXPECT_EQ(DesktopEntryValue(*launcher, "Exec"),
            program.string() + " --base \"" + base.string() + "\" %f");
  EXPECT_EQ(converted.size(), 6u); // three sizes, for types and applications
  EXPECT_EQ(converted.front(), "16 mimetypes");
  // Every type has a glob but ".info", which GNU Info files share.
  const std::string xml = TreeMimePackage();
  // The expected value flips for one extension: for "info" the comparison on the right is false,
  // so its pattern must be absent, and for the others it must be present.
  for (const std::string_view extension : kTreeExtensions)
    EXPECT_EQ(xml.find("pattern=\"*." + std::string(extension) + "\"") != std::string::npos,
              extension != "info")
        << extension;
}

TEST_F(TreeTypesFixture, InstalledPackageIsTheOneWrittenAtStart) {
  // The package is kept both as a data file and as text built in code. A change to one has to be
  // made in the other as well, byte for byte.
  EXPECT_EQ(test::readBytes(fs::path(QUILLORA_SOURCE_DIR) / "data/quillora-tree-files.xml"),
            TreeMimePackage());
}

TEST_F(TreeTypesFixture, FileManagerTellsTreeFilesFromInfoFiles) {
  if (!haveTool("update-mime-database") || !haveTool("xdg-mime") || !haveTool("gio"))
    GTEST_SKIP() << "the MIME tools are not installed";
  dir.write("my base/images/tree.ico", "ico");
  RegisterTreeFileTypes(entries, base, program);
  // The queries below read this cache, so registration must have built it and not just written the
  // XML.
  ASSERT_TRUE(fs::exists(data / "mime/mime.cache"));

  TreeList tree;
  test::buildTree(tree, {{"Категория", {{"Подкатегория", {}}}}});
  fs::create_directories(dir / "files");
  // Two of our trees and a GNU Info page share the .info extension, which has no glob, so content
  // has to tell them apart. The empty tree shows that even a file without categories is
  // recognised. copy.tree holds the same tree as tree.info but gets its type from its name.
  SaveTreeFile(tree, dir / "files/tree.info");
  SaveTreeFile(tree, dir / "files/copy.tree");
  SaveTreeFile(TreeList(), dir / "files/empty.info");
  dir.write("files/coreutils.info",
            "This is coreutils.info, produced by makeinfo.\n\x1f\nFile: x\n");
  // Pointing XDG_DATA_HOME at the temporary folder keeps the user's own MIME database out of the
  // answer, and /usr/share supplies the system's types.
  const std::string env = "env XDG_DATA_HOME='" + data.string() +
                          "' XDG_DATA_DIRS=/usr/share XDG_CURRENT_DESKTOP=GNOME xdg-mime query "
                          "filetype ";
  const auto type = [&](const char* name) {
    return run(env + "'" + (dir / "files" / name).string() + "'").first;
  };
  EXPECT_EQ(type("tree.info"), "application/x-quillora-info\n");
  EXPECT_EQ(type("empty.info"), "application/x-quillora-info\n");
  EXPECT_EQ(type("copy.tree"), "application/x-quillora-tree\n");
  // What the system calls a GNU Info file may differ between machines, so the test only demands
  // that it is not one of our types.
  EXPECT_EQ(type("coreutils.info").find("quillora"), std::string::npos) << type("coreutils.info");
}

TEST_F(TreeTypesFixture, EveryDesktopFileValidates) {
  if (!haveTool("desktop-file-validate"))
    GTEST_SKIP() << "desktop-file-validate is not installed";
  dir.write("my base/images/tree.ico", "ico");
  dir.write("my base/images/mail.ico", "ico");
  dir.write("my base/images/site.ico", "ico");
  RegisterTreeFileTypes(entries, base, program);
  ASSERT_TRUE(CreateButton(entries, base, BrowserButton::Mail));
  ASSERT_TRUE(CreateButton(entries, base, BrowserButton::Site));
  std::vector<fs::path> files = {fs::path(QUILLORA_SOURCE_DIR) /
                                 "data/org.example.Quillora.desktop"};
  for (const auto& entry : fs::directory_iterator(data / "applications"))
    if (entry.path().extension() == ".desktop")
      files.push_back(entry.path());
  // One desktop file from the source tree, one for the tree files and two for the buttons make
  // four. The count guards against a loop that passes because a launcher was never written.
  EXPECT_EQ(files.size(), 4u);
  for (const fs::path& file : files) {
    const auto [out, code] = run("desktop-file-validate '" + file.string() + "'");
    EXPECT_EQ(code, 0) << file << "\n" << out;
    // The output is searched as well, so a reported error fails the test even if the exit status
    // is 0.
    EXPECT_EQ(out.find("error"), std::string::npos) << file << "\n" << out;
  }
}

TEST(InstalledData, MetainfoValidates) {
  if (!haveTool("appstreamcli"))
    GTEST_SKIP() << "appstreamcli is not installed";
  // With --no-net the validator does not try to reach the addresses in the metadata, so the result
  // does not depend on a connection.
  const auto [out, code] =
      run("appstreamcli validate --no-net '" + std::string(QUILLORA_SOURCE_DIR) +
          "/data/org.example.Quillora.metainfo.xml'");
  EXPECT_EQ(code, 0) << out;
}

} // namespace
} // namespace ql::desktop
