#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ql::files {
class BaseFolder;
}

namespace ql::publish {

// Appends the LinkedFilesList lines of an article: between its
// "<!-- begin -->" and "<!-- end -->" lines, the first picture
// (src="images/...") and the first archive (href="archives/...") of each
// line, as "file|images/name" and "file|archives/name", duplicates kept.
// Nothing when the article's file does not exist. A path that could lead
// outside the archive is left out: the update service would refuse it.
// `page` receives the file's bytes for the run's other uses; false when the
// file could not be read.
bool CollectLinkedFiles(const files::BaseFolder& base, std::string_view articleFile,
                        std::vector<std::string>& linked, std::string& page);

// The same for one article's lines.
void CollectLinkedFilesOfLines(const std::vector<std::string>& lines, std::string_view articleFile,
                               std::vector<std::string>& linked);

} // namespace ql::publish
