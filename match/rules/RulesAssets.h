#pragma once
// Loads every configuration asset of the match from its folder at start-up and checks that
// they fit together (each rule set's role sets, the party groups and boards of every table
// size the policy-card game serves). A missing or malformed asset is one clear error naming
// the file and the key; nothing is half-loaded.
#include <memory>
#include <optional>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/ConfigurationManager.h"
#include "match/rules/GameConfig.h"
#include "match/rules/GameLogicDataConfigurer.h"
#include "match/rules/GameUIDataConfigurer.h"

namespace BoardGame::Logic {

struct RulesAssets {
    std::shared_ptr<GameLogicDataConfigurer> logic;
    std::shared_ptr<GameUIDataConfigurer> ui;
    GameConfig nightAndDay;
    GameConfig policyCard;
    GameplayConfig gameplay;
    // The sound clips the screen's audio manager is made with (SoundType name -> clips with
    // their lengths), as JSON text; "{}" when the folder has none.
    std::string audioClips = "{}";
    // The offline match's stand-ins for the economy: the in-match items (the main server's
    // reply shape) and the player's wallet. Empty when their files are absent.
    Foundation::Json mockedMatchItems = Foundation::Json::array();
    std::vector<std::pair<std::string, int64_t>> mockedWallet;
    // The report reasons offered until the server gives its own (a list, for the screen to read).
    Foundation::Json defaultReportReasons = Foundation::Json::array();

    const GameConfig& ForRuleSet(RoleRuleSet ruleSet) const {
        return ruleSet == RoleRuleSet::PolicyCard ? policyCard : nightAndDay;
    }

    // The shipped folder, relative to the working directory of the app and the scripts.
    static constexpr const char* DefaultFolder = "match/rules/assets";

    // Null on failure, with the error logged and written to `error`.
    static std::optional<RulesAssets> Load(const std::string& folder, std::string* error = nullptr);

    // Registers the logic configurer with the configuration manager.
    void RegisterSelf(Foundation::ConfigurationManager& manager) const;
};

// The start-up checks of Load, for assets built in code: empty when they fit together.
std::string CheckPolicyCardTables(const GameCardNumberConfig& roleSets, const PartyGroupRepository& groups,
                                  const BoardRepository& boards);

}  // namespace BoardGame::Logic
