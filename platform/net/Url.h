#pragma once
// Splits "scheme://host[:port][/target]" for the socket and HTTP clients.
#include <optional>
#include <string>

namespace Platform::Net {

struct Url {
    std::string scheme;  // lower case: "http", "ws", "https", "wss"
    std::string host;
    std::string port;    // decimal; the scheme's default when the text names none
    std::string target;  // path and query, "/" when empty

    static std::optional<Url> Parse(const std::string& text);
};

// Percent-encoding of a query value (RFC 3986 unreserved characters kept).
std::string UrlEncode(const std::string& value);
// Decodes %XX and '+'; nullopt on a malformed escape.
std::optional<std::string> UrlDecode(const std::string& value);

}  // namespace Platform::Net
