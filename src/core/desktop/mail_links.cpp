/*
 * Builds the mailto addresses for a new article and for telling a friend. The second is encoded in
 * two passes: the user's name alone first, then the whole address for its non-ASCII bytes.
 */
#include "core/desktop/mail_links.h"

#include "core/ports/installation.h"

namespace ql::desktop {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void appendByte(std::string& out, unsigned char c) {
  out += '%';
  // High half first: the byte 0xD0 becomes "%D0".
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// The log-on name goes in as it is, unless a character of it would end
// the subject or break the address.
std::string encodedName(std::string_view name) {
  std::string out;
  for (const char c : name) {
    // Where char is signed, a UTF-8 byte would be negative and fail the range tests.
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                       (byte >= '0' && byte <= '9') || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain)
      out += c;
    else
      appendByte(out, byte);
  }
  return out;
}

} // namespace

std::string PercentEncodeNonAscii(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80)
      appendByte(out, byte);
    else
      out += c;
  }
  return out;
}

std::string NewArticleMailAddress() {
  return std::string("mailto:") + kProjectMailAddress + "?subject=NewArticle";
}

std::string TellAFriendAddress(std::string_view userName) {
  // A name "A&B" becomes "A%26B"; a bare "&" would start the next mail field.
  const std::string name = userName.empty() ? std::string("Unknown") : encodedName(userName);
  // The escapes already present are ASCII and pass unchanged, so nothing is encoded twice.
  return PercentEncodeNonAscii(
      std::string("mailto:") + kFriendMailAddress + "?subject=Привет%2C%20это%20я%20" + name +
      "&body=" + "Зайди%20на%20" + kSiteUrl + "%20Тебе%20понравится%21%20%3B%29");
}

} // namespace ql::desktop
