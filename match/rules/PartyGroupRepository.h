#pragma once
// Which parties a table of a given size plays with, how many players each has, and whether
// the secret leader knows the other fascists.
#include <vector>

#include "foundation/ConfigurationManager.h"
#include "match/engine/PolicyStateModels.h"
#include "match/rules/AssetReader.h"

namespace BoardGame::Logic {

struct PartyConfig {
    int partyPlayerCount = 0;
    PartyType partyType = PartyType::NoN;
};

struct PartyGroupConfig {
    int playerCount = 0;  // the exact player count it serves
    bool zulmekKnowsFascists = false;
    std::vector<PartyConfig> partyConfigs;
};

class PartyGroupRepository : public Foundation::ScriptableGameData {
public:
    std::vector<PartyGroupConfig> groupRepositories;

    // The parties of the first group with exactly that count; empty when none.
    std::vector<PartyConfig> GetMatchingPartyGroupsConfigs(int playerCount) const;
    // Its leader-knowledge flag; false when none.
    bool DoesZulmekKnowsOtherFascists(int playerCount) const;

    bool Read(const Foundation::Json& j, AssetReader& reader);
};

}  // namespace BoardGame::Logic
