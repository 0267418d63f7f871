#pragma once
// The text of the app's own links, "pardavel://game?section?key!value...": read and checked
// the same way by the app and by the main server's redirect.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Features::Core::DeepLink {

// Link arguments in their order.
using DeepLinkParams = std::vector<std::pair<std::string, std::string>>;

// A link as received: its section and its parameters in order, keys and values decoded.
struct ParsedDeepLink {
    std::string section;
    DeepLinkParams parameters;
};

// Nullopt (with the reason) for another scheme, a missing section, a parameter without "!",
// an empty key or value, or a malformed escape.
std::optional<ParsedDeepLink> ParseDeepLinkUrl(std::string_view url, std::string* why = nullptr);

// What a link asks for, checked: only these reach storage or handling.
struct JoinLobbyLink { int lobbyId = 0; };
struct ReferralLink { std::string tarveskId; };
struct PaymentReturnLink { std::string status; std::string key; };
struct CheckedDeepLink {
    std::optional<JoinLobbyLink> joinLobby;
    std::optional<ReferralLink> referral;
    std::optional<PaymentReturnLink> payment;
};
std::optional<CheckedDeepLink> CheckDeepLink(const ParsedDeepLink& link, std::string* why = nullptr);

// A lobby id as a link or a stored field carries it: 1 to 9 ASCII digits, positive.
std::optional<int> ParseLobbyId(std::string_view text);
// The link as it may be logged: payment keys (and anything not known to be harmless) masked.
std::string MaskedForLog(std::string_view url);

}  // namespace Features::Core::DeepLink
