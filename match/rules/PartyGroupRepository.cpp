/*
 * Answers, for an exact player count, which parties play and whether the leader knows the others,
 * from groups read out of an asset. Both lookups take the first group that matches, so a second
 * group with the same count is never reached. Read fills a separate list and replaces the old one
 * only at the end, so a failed read changes nothing.
 */
#include "match/rules/PartyGroupRepository.h"

#include "match/rules/BoardRepository.h"

namespace BoardGame::Logic {

using Foundation::Json;

std::vector<PartyConfig> PartyGroupRepository::GetMatchingPartyGroupsConfigs(int playerCount) const {
    // There is no nearest match: with groups for 5 and 7 players, a table of 6 gets an empty list.
    // The result is a copy, so callers may change it freely.
    for (const auto& g : groupRepositories)
        if (g.playerCount == playerCount) return g.partyConfigs;
    return {};
}

bool PartyGroupRepository::DoesZulmekKnowsOtherFascists(int playerCount) const {
    for (const auto& g : groupRepositories)
        if (g.playerCount == playerCount) return g.zulmekKnowsFascists;
    return false;
}

bool PartyGroupRepository::Read(const Json& j, AssetReader& reader) {
    const Json* list = reader.RequireArray(j, "", "groupRepositories");
    if (list == nullptr) return false;
    std::vector<PartyGroupConfig> read;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string path = AssetReader::Index("groupRepositories", i);
        PartyGroupConfig g;
        if (!reader.Require(e, path, "playerCount", g.playerCount) ||
            !reader.Require(e, path, "zulmekKnowsFascists", g.zulmekKnowsFascists))
            return false;
        const Json* parties = reader.RequireArray(e, path, "partyConfigs");
        if (parties == nullptr) return false;
        for (size_t k = 0; k < parties->size(); ++k) {
            const Json& p = (*parties)[k];
            const std::string pPath = AssetReader::Index(AssetReader::Member(path, "partyConfigs"), k);
            PartyConfig party;
            std::string typeName;
            if (!reader.Require(p, pPath, "partyPlayerCount", party.partyPlayerCount)) return false;
            // The party may be given by name or by number. Numbers are compared as 64-bit values
            // before the conversion to int, so 4294967297 is refused and not narrowed to 1.
            const Json* type = reader.RequireMember(p, pPath, "partyType");
            if (type == nullptr) return false;
            if (type->is_string() && type->get<std::string>() == PartyTypeName(PartyType::Fascist))
                party.partyType = PartyType::Fascist;
            else if (type->is_string() && type->get<std::string>() == PartyTypeName(PartyType::Liberal))
                party.partyType = PartyType::Liberal;
            else if (type->is_number_integer() && (type->get<int64_t>() == 0 || type->get<int64_t>() == 1))
                party.partyType = static_cast<PartyType>(type->get<int>());
            else
                return reader.Fail(AssetReader::Member(pPath, "partyType"), "not a party");
            // Zero is allowed, and the sum of the party sizes is not compared with playerCount
            // here.
            if (party.partyPlayerCount < 0)
                return reader.Fail(AssetReader::Member(pPath, "partyPlayerCount"), "must not be negative");
            g.partyConfigs.push_back(party);
        }
        read.push_back(std::move(g));
    }
    groupRepositories = std::move(read);
    return true;
}

}  // namespace BoardGame::Logic
