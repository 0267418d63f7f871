/*
 * Cuts an absolute URL into the strings a connection needs, and percent-codes query values. Parse
 * takes the scheme, then the authority up to the first '/' or '?', and keeps the rest as the
 * target without decoding it. A Url it returns has a host, a port and a target that starts with
 * '/'.
 */
#include "platform/net/Url.h"

#include <algorithm>
#include <cctype>

namespace Platform::Net {

std::optional<Url> Url::Parse(const std::string& text)
{
    auto sep = text.find("://");
    if (sep == std::string::npos || sep == 0) return std::nullopt;
    Url url;
    url.scheme = text.substr(0, sep);
    std::transform(url.scheme.begin(), url.scheme.end(), url.scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::string rest = text.substr(sep + 3);
    auto slash = rest.find_first_of("/?");
    std::string authority = rest.substr(0, slash);
    url.target = slash == std::string::npos ? "/" : rest.substr(slash);
    if (!url.target.empty() && url.target[0] == '?') url.target = "/" + url.target;
    // User information before an '@' is refused, not stripped.
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
    auto colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']') == std::string::npos) {
        url.host = authority.substr(0, colon);
        url.port = authority.substr(colon + 1);
        // At most five digits reach stoi below, so it cannot overflow or throw.
        if (url.port.empty() || url.port.size() > 5 ||
            !std::all_of(url.port.begin(), url.port.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
        if (std::stoi(url.port) > 65535 || std::stoi(url.port) == 0) return std::nullopt;
    } else {
        url.host = authority;
        // Only these four schemes have a default port. Another scheme passes when the text names a
        // port, so callers must check the scheme themselves.
        if (url.scheme == "http" || url.scheme == "ws") url.port = "80";
        else if (url.scheme == "https" || url.scheme == "wss") url.port = "443";
        else return std::nullopt;
    }
    if (url.host.empty()) return std::nullopt;
    return url;
}

std::string UrlEncode(const std::string& value)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text. A space
    // becomes %20, not '+'.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::optional<std::string> UrlDecode(const std::string& value)
{
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // Both digits must exist: "%41" passes with i + 2 = 2 below size 3, "%4" does not.
            if (i + 2 >= value.size()) return std::nullopt;
            int hi = hexValue(value[i + 1]), lo = hexValue(value[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%41" gives 4 * 16 + 1 = 65, the letter A.
            out += char(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace Platform::Net
