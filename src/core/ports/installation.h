#pragma once

namespace ql {

// Settings of this installation, fixed and not edited by the user.
inline constexpr const char* kSiteUrl = "http://quillora.example.org"; // no trailing "/"
inline constexpr const char* kProjectMailAddress = "quillora@example.org";
// The placeholder recipient of the tell-a-friend mail, for the user to replace.
inline constexpr const char* kFriendMailAddress = "friend@example.org";

} // namespace ql
