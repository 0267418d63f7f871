/*
 * Turns link text into typed requests in two stages and masks links for the log. ParseDeepLinkUrl
 * cuts the raw text at "?" and "!" and only then decodes escapes; CheckDeepLink matches the
 * section and validates its values. Both report failure as nullopt plus an optional reason.
 * MaskedForLog works on the raw text by itself, so it also handles links the parser refuses.
 */
#include "meta/startup/DeepLinkFormat.h"

#include <cctype>

#include "platform/net/Url.h"
#include "ui/InputFieldChecker.h"

namespace Features::Core::DeepLink {

namespace {

// Must stay lower case, because StartsWithIgnoreCase lowers only the text it tests and not the
// prefix.
constexpr std::string_view Scheme = "pardavel://";

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == prefix;
}

std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        size_t end = text.find(at, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// The pieces after the scheme and "game?" or "game/?"; nullopt for anything else.
std::optional<std::vector<std::string_view>> Pieces(std::string_view url) {
    if (!StartsWithIgnoreCase(url, Scheme)) return std::nullopt;
    std::string_view rest = url.substr(Scheme.size());
    if (StartsWithIgnoreCase(rest, "game/?"))
        rest.remove_prefix(6);
    else if (StartsWithIgnoreCase(rest, "game?"))
        rest.remove_prefix(5);
    else
        return std::nullopt;
    return Split(rest, '?');
}

bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// Link order decides, not the order of keys: the first parameter that matches any key is returned.
// The keys must be lower case, and the pointer is into the parameter list.
const std::string* FindParameter(const DeepLinkParams& parameters, std::initializer_list<std::string_view> keys) {
    for (const auto& [key, value] : parameters)
        for (std::string_view k : keys)
            if (Lower(key) == k) return &value;
    return nullptr;
}

}  // namespace

std::optional<ParsedDeepLink> ParseDeepLinkUrl(std::string_view url, std::string* why) {
    auto pieces = Pieces(url);
    if (!pieces) {
        Fail(why, "not a link of this app");
        return std::nullopt;
    }
    ParsedDeepLink link;
    link.section = Lower((*pieces)[0]);
    if (link.section.empty()) {
        Fail(why, "no section");
        return std::nullopt;
    }
    for (size_t i = 1; i < pieces->size(); ++i) {
        std::string_view piece = (*pieces)[i];
        // Only the first "!" divides, so "k!a!b" has key "k" and value "a!b".
        const size_t bang = piece.find('!');
        if (bang == std::string_view::npos) {
            Fail(why, "a parameter without a value");
            return std::nullopt;
        }
        // Decoding comes after the split, so an escaped "?" or "!" inside a value stays part of
        // that value.
        auto key = Platform::Net::UrlDecode(std::string(piece.substr(0, bang)));
        auto value = Platform::Net::UrlDecode(std::string(piece.substr(bang + 1)));
        if (!key || !value) {
            Fail(why, "a malformed escape");
            return std::nullopt;
        }
        if (key->empty() || value->empty()) {
            Fail(why, "an empty parameter");
            return std::nullopt;
        }
        link.parameters.emplace_back(std::move(*key), std::move(*value));
    }
    return link;
}

std::optional<int> ParseLobbyId(std::string_view text) {
    // Nine digits at most keep the sum below at 999999999 or less, which fits a 32-bit int without
    // overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // "0" and "000" end here, while "007" passes as 7.
    if (value <= 0) return std::nullopt;
    return value;
}

std::optional<CheckedDeepLink> CheckDeepLink(const ParsedDeepLink& link, std::string* why) {
    CheckedDeepLink checked;
    const auto& params = link.parameters;
    // The value a section reads: its named parameter, else the first one.
    auto value = [&](std::initializer_list<std::string_view> keys) -> const std::string* {
        if (const std::string* named = FindParameter(params, keys)) return named;
        return params.empty() ? nullptr : &params.front().second;
    };
    // Each accepted section fills exactly one member of the result. With no "id" parameter,
    // "join_lobby?room!42" still gives lobby 42.
    if (link.section == "join_lobby") {
        const std::string* text = value({"id"});
        auto id = text ? ParseLobbyId(*text) : std::nullopt;
        if (!id) {
            Fail(why, "the lobby id is not a positive number of at most 9 digits");
            return std::nullopt;
        }
        checked.joinLobby = JoinLobbyLink{*id};
    } else if (link.section == "invite_friend") {
        const std::string* text = value({"id"});
        bool ascii = text != nullptr;
        if (text)
            for (char c : *text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
        // A missing value leaves ascii false, so the short circuit keeps the null pointer from
        // being dereferenced.
        if (!ascii || !InputFieldChecker::IsTarveskIdValid(*text)) {
            Fail(why, "the inviter's id is not a player id");
            return std::nullopt;
        }
        checked.referral = ReferralLink{*text};
    } else if (link.section == "zarinpal_shop") {
        // Named parameters first; else the status is the first piece after the section and
        // the key the second.
        const std::string* status = FindParameter(params, {"purchase", "status"});
        const std::string* key = FindParameter(params, {"id", "key"});
        // The two fallbacks compare addresses, not text, so one parameter cannot serve as both
        // status and key. "zarinpal_shop?a!OK?b!K1" has no known names and gives status "ok" with
        // key "K1".
        if (!status && params.size() >= 1 && key != &params[0].second) status = &params[0].second;
        if (!key && params.size() >= 2 && status != &params[1].second) key = &params[1].second;
        if (!status || !key) {
            Fail(why, "a payment return without its status or key");
            return std::nullopt;
        }
        // The status is lowered for later comparison; the key keeps its exact case because it is
        // compared byte by byte.
        checked.payment = PaymentReturnLink{Lower(*status), *key};
    } else {
        Fail(why, "an unknown section");
        return std::nullopt;
    }
    return checked;
}

std::string MaskedForLog(std::string_view url) {
    auto pieces = Split(url, '?');
    if (pieces.size() < 2) return std::string(url);
    // Join and referral ids are not secrets; any other parameter value may be one.
    const std::string section = Lower(pieces[1]);
    // For a payment link, "purchase!ok?id!K1" is logged as "purchase!ok?id!***".
    const bool harmless = section == "join_lobby" || section == "invite_friend";
    std::string out(pieces[0]);
    for (size_t i = 1; i < pieces.size(); ++i) {
        out += '?';
        std::string_view piece = pieces[i];
        const size_t bang = piece.find('!');
        if (i == 1 || harmless) {
            out += piece;
        } else if (bang == std::string_view::npos) {
            // Without a "!" the piece cannot be told apart into key and value, so all of it is
            // hidden.
            out += "***";
        } else {
            const std::string key = Lower(piece.substr(0, bang));
            out += std::string(piece.substr(0, bang + 1)) + (key == "purchase" || key == "status" ? std::string(piece.substr(bang + 1)) : "***");
        }
    }
    return out;
}

}  // namespace Features::Core::DeepLink
