#pragma once
// The matchmaker's query: terms "+properties.key:value" must hold in the other ticket's
// properties, "-properties.key:value" must not; terms without a sign only rank in the real
// server, so they do not decide here. Two tickets match when each one's query holds for the
// other's properties.
#include <map>
#include <string>
#include <vector>

namespace Servers::GameServer {

struct MatchmakerTerm {
    bool required = true;  // '+'; false for '-'
    std::string key;
    std::string value;
};

struct MatchmakerProperties {
    std::map<std::string, std::string> strings;
    std::map<std::string, double> numbers;
};

class MatchmakerQuery {
public:
    // Unknown or unsigned terms are skipped; the query "*" has no terms.
    static MatchmakerQuery Parse(const std::string& text);
    bool Accepts(const MatchmakerProperties& properties) const;
    const std::vector<MatchmakerTerm>& Terms() const { return terms_; }

private:
    std::vector<MatchmakerTerm> terms_;
};

}  // namespace Servers::GameServer
