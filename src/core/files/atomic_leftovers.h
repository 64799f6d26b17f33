#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ql::files {

// The target's name when `name` is a temporary that writeFileAtomically
// makes beside it: a dot, the target's name, a dot and exactly six
// characters of mkstemp's [A-Za-z0-9].
std::optional<std::string_view> AtomicWriteTarget(std::string_view name);

// Removes the temporaries that an interrupted writeFileAtomically left in
// `folder` itself (not below it) whose target `ours` accepts: regular files
// of this user only, never a link. With `folderMayBeLink` false a folder that
// is a link is left alone. Returns how many were removed.
int RemoveAtomicWriteLeftovers(const std::filesystem::path& folder, bool folderMayBeLink,
                               const std::function<bool(std::string_view target)>& ours);

// Renames `file` to a temporary name of writeFileAtomically beside it, so
// that it is gone from its name at once however big it is (freeing it can
// wait), and a crash leaves it to RemoveAtomicWriteLeftovers. Gives the new
// name, or nothing when there was no file; an error is thrown as
// std::filesystem::filesystem_error.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file);

} // namespace ql::files
