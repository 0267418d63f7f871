/*
 * Parse reduces a query to its signed property terms, and Accepts checks them one by one against a
 * ticket's properties, all of which must agree. A query without terms accepts everything.
 */
#include "servers/gameserver/MatchmakerQuery.h"

#include <charconv>
#include <sstream>

namespace Servers::GameServer {

MatchmakerQuery MatchmakerQuery::Parse(const std::string& text)
{
    MatchmakerQuery query;
    std::istringstream in(text);
    std::string word;
    static const std::string prefix = "properties.";
    // Words are split at white space: `+properties.mode:"duel"` becomes a required term with key
    // mode and value duel.
    while (in >> word) {
        if (word.size() < 2 || (word[0] != '+' && word[0] != '-')) continue;
        bool required = word[0] == '+';
        word.erase(0, 1);
        if (word.compare(0, prefix.size(), prefix) != 0) continue;
        word.erase(0, prefix.size());
        auto colon = word.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        std::string value = word.substr(colon + 1);
        // The size check keeps a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        query.terms_.push_back({required, word.substr(0, colon), value});
    }
    return query;
}

bool MatchmakerQuery::Accepts(const MatchmakerProperties& properties) const
{
    for (const auto& term : terms_) {
        bool holds = false;
        // A string property hides a number of the same key. A key found in neither map does not
        // hold, so '+' fails on it and '-' passes.
        if (auto s = properties.strings.find(term.key); s != properties.strings.end()) {
            holds = s->second == term.value;
        } else if (auto n = properties.numbers.find(term.key); n != properties.numbers.end()) {
            double v = 0;
            auto [ptr, ec] = std::from_chars(term.value.data(), term.value.data() + term.value.size(), v);
            // The whole value must be a number: "4" equals 4.0, while "4x" matches nothing.
            holds = ec == std::errc() && ptr == term.value.data() + term.value.size() && v == n->second;
        }
        if (holds != term.required) return false;
    }
    return true;
}

}  // namespace Servers::GameServer
