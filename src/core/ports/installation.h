#pragma once

namespace ql {

// Settings of this installation, fixed and not edited by the user.
inline constexpr const char* kSiteUrl = "http://quillora.example.org"; // no trailing "/"
inline constexpr const char* kProjectMailAddress = "quillora@example.org";

} // namespace ql
