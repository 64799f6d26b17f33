#pragma once

#include "support/temp_dir.h"

#include <filesystem>

namespace ql::test {

inline constexpr const char* kOutsideText = "secret outside";
inline constexpr const char* kInsideText = "inside page";

// Symbolic links in the archive folder `base` to files inside and outside
// it; `outside` is another folder, beside the archive:
//   inside.html, sub/page.html      plain files
//   in-link.html  -> inside.html    relative, stays inside
//   sub/up.html   -> ../inside.html relative with "..", stays inside
//   abs-in.html   -> inside.html    by its absolute path
//   out.html      -> outside/secret.html, by its absolute path
//   out-rel.html  -> ../<outside>/secret.html
//   outdir        -> the outside folder (which holds page.html)
//   dangling.html -> a name that does not exist
inline void MakeLinkArchive(const TempDir& base, const TempDir& outside) {
  namespace fs = std::filesystem;
  base.write("inside.html", kInsideText);
  base.write("sub/page.html", kInsideText);
  outside.write("secret.html", kOutsideText);
  outside.write("page.html", kOutsideText);
  fs::create_symlink("inside.html", base / "in-link.html");
  fs::create_symlink("../inside.html", base / "sub/up.html");
  fs::create_symlink(base / "inside.html", base / "abs-in.html");
  fs::create_symlink(outside / "secret.html", base / "out.html");
  fs::create_symlink(fs::path("..") / outside.path().filename() / "secret.html",
                     base / "out-rel.html");
  fs::create_directory_symlink(outside.path(), base / "outdir");
  fs::create_symlink(base / "nowhere.html", base / "dangling.html");
}

} // namespace ql::test
