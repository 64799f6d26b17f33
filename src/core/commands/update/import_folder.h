#pragma once

#include "core/ports/ui.h"

#include <string>

namespace ql {
struct MainState;
}

namespace ql::update {

// The second page of the dialog while it imports.
class ImportView {
public:
  virtual ~ImportView() = default;
  // Line `number` of `count` (pbNew1, pbNew2, lb_n_from_m2) naming `fileName`
  // (lbFName, UTF-8); the window repaints and takes input here.
  virtual void line(int number, int count, const std::string& fileName) = 0;
};

struct ImportResult {
  bool listFound = false;
  int added = 0;
  int skippedLines = 0; // unsafe names
};

// Adds, marked new, the listed articles of an update unpacked into BaseDir
// by hand whose files are there and which have no node yet; ends with the
// count of the result list.
ImportResult ImportFromFolder(MainState& state, ImportView& view, Ui& ui);

} // namespace ql::update
