#pragma once
// The policy-card game's card, election-card and party visuals, read from the JSON the game-UI
// data manager carries for them. A malformed entry is logged and skipped.
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonSerializer.h"
#include "match/engine/PolicyStateModels.h"

namespace BoardGame::Kovra::Screen {

using Logic::PartyType;

enum class CardState : int { Discard = 0, Approve = 1 };
enum class ElectionCardType : int { yes = 0, no = 1 };

struct LawCardUiStruct {
    PartyType type = PartyType::NoN;
    std::string cardTexture;
};

struct PolicyCardUiConfig {
    std::vector<LawCardUiStruct> uiCardConfig;  // ordered Fascist, Liberal
    std::string backTexture;

    std::optional<LawCardUiStruct> GetLawCardUiStruct(PartyType type) const;
    // Entry number LawType of the list for each card; a card outside the list gets "".
    std::vector<std::string> GetLawCardUiStruct(const std::vector<Logic::PolicyCardModel>& cards) const;
    static PolicyCardUiConfig FromJson(const Foundation::Json& j);
};

struct ElectionCardUiData {
    ElectionCardType type = ElectionCardType::yes;
    std::string Image;
};

struct ElectionCardUiConfig {
    std::vector<ElectionCardUiData> data;
    std::string GetRawImage(ElectionCardType type) const;
    // The election-result image: IsElectionsuccessful is true for a failed election, so the
    // flag indexes the list as written.
    std::string GetRawImage(bool value) const { return GetRawImage(static_cast<ElectionCardType>(value ? 1 : 0)); }
    static ElectionCardUiConfig FromJson(const Foundation::Json& j);
};

struct PartyUIGroupDataConfig {
    PartyType type = PartyType::NoN;
    std::string partySprite;
    std::string name;
};

struct PartyUIGroupConfig {
    std::vector<PartyUIGroupDataConfig> partyUIData;
    std::string GetPartySprite(PartyType type) const;
    std::string GetPartyName(PartyType type) const;
    const std::vector<PartyUIGroupDataConfig>& GetAllConfig() const { return partyUIData; }
    static PartyUIGroupConfig FromJson(const Foundation::Json& j);
};

}  // namespace BoardGame::Kovra::Screen
