#pragma once

#include <string>
#include <string_view>

namespace ql::desktop {

// Every byte from 0x80 up as %XX (upper-case hex): the UTF-8 letters of an
// address as Linux mail programs read them. ASCII stays as it is.
std::string PercentEncodeNonAscii(std::string_view text);

// "mailto:" + ProjectMailAddress + "?subject=NewArticle".
std::string NewArticleMailAddress();

// The tell-a-friend mail: greeting subject with the user's log-on name
// ("Unknown" when there is none), a body that points at SiteUrl. UTF-8,
// percent-encoded.
std::string TellAFriendAddress(std::string_view userName);

} // namespace ql::desktop
