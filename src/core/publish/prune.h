#pragma once

#include "core/publish/workspace_copy.h"

#include <vector>

namespace ql {
class Ui;
}

namespace ql::publish {

struct Workspace;

// Deletes from the upload copy (new/base_for_upl/, its images/ and
// archives/) each file of new/base/ that new/base_old/ already holds under
// the name it has in the upload copy. A file that cannot be deleted is
// reported and the rest go on.
void PruneUploadCopy(const Workspace& workspace, const std::vector<MarkedFile>& marked, Ui& ui);

} // namespace ql::publish
