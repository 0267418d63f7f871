/*
 * Loads the folder of JSON assets behind the rules and the match screen, and refuses the whole
 * configuration at the first problem. Load creates the two configurers, points small adapter
 * structs at their members and sends the files through LoadAsset or LoadOptionalAsset, which call
 * the asset's Read with a reader that collects the error. With the files in, it checks what no
 * single file can show, such as whether a game's role set exists, and completes one GameConfig per
 * rule set. RegisterSelf then works on the loaded result.
 */
#include "match/rules/RulesAssets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "match/rules/AssetReader.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Foundation::Json;

namespace {

// Loads one required asset into `asset` through its Read.
template <typename Asset>
bool LoadAsset(const std::string& folder, const std::string& file, Asset& asset, std::string& error) {
    // One reader serves both the file load and the asset's Read, so the message comes from the
    // same place whichever step fails. A failed Read may leave some asset types partly filled, so
    // the caller must drop the asset on false, as Load does.
    AssetReader reader(file);
    auto json = reader.LoadFile(folder);
    if (!json || !asset.Read(*json, reader)) {
        error = reader.Error();
        return false;
    }
    return true;
}

// A screen asset is content of the editor: when its file is absent the defaults stand.
template <typename Asset>
bool LoadOptionalAsset(const std::string& folder, const std::string& file, Asset& asset, std::string& error) {
    // Only absence is forgiven. A file that is present but malformed fails the load just like a
    // required one.
    if (!std::filesystem::exists(std::filesystem::path(folder) / file)) return true;
    return LoadAsset(folder, file, asset, error);
}

// Gives TimersConfig, whose FromJson knows nothing of the reader, the Read shape that LoadAsset
// calls. The problem text is handed to Fail so that it reaches the caller the same way as other
// asset errors.
struct TimersAsset {
    TimersConfig& config;
    bool Read(const Json& j, AssetReader& reader) {
        std::string problem;
        if (!config.FromJson(j, &problem)) return reader.Fail("", problem);
        return true;
    }
};

// Walks the law card tables before LawCardConfig parses them. FromJson is used here for a plain
// yes or no, so this walk is what lets an error name the exact entry and field at fault.
struct LawCardAsset {
    LawCardConfig& config;
    bool Read(const Json& j, AssetReader& reader) {
        const Json* data = reader.RequireArray(j, "", "data");
        if (data == nullptr) return false;
        for (size_t i = 0; i < data->size(); ++i) {
            const std::string path = AssetReader::Index("data", i);
            int gameType = 0;
            if (!reader.Require((*data)[i], path, "gameType", gameType)) return false;
            const Json* cards = reader.RequireArray((*data)[i], path, "CardsData");
            if (cards == nullptr) return false;
            for (size_t k = 0; k < cards->size(); ++k) {
                const std::string cPath = AssetReader::Index(AssetReader::Member(path, "CardsData"), k);
                int type = 0, count = 0;
                // The values are dropped after the checks, as FromJson takes the document itself
                // below. The key must be spelled cardCaount in the asset too; with another
                // spelling the required field counts as missing.
                if (!reader.Require((*cards)[k], cPath, "type", type) ||
                    !reader.Require((*cards)[k], cPath, "cardCaount", count))
                    return false;
                if (type != 0 && type != 1) return reader.Fail(AssetReader::Member(cPath, "type"), "not a card type");
                if (count < 0) return reader.Fail(AssetReader::Member(cPath, "cardCaount"), "must not be negative");
            }
        }
        if (!config.FromJson(j)) return reader.Fail("", "not a card configuration");
        return true;
    }
};

// Reads into a local list and moves it over at the end, so sets is unchanged on failure. Ids must
// be unique because Load finds a game's role set by configId, and RolesConfigRepository refuses a
// second set with the same id.
struct RoleSetsAsset {
    std::vector<RolesConfig>& sets;
    bool Read(const Json& j, AssetReader& reader) {
        const Json* list = reader.RequireArray(j, "", "defaultRolesConfig");
        if (list == nullptr) return false;
        std::vector<RolesConfig> read;
        for (size_t i = 0; i < list->size(); ++i) {
            RolesConfig config;
            if (!config.Read((*list)[i], reader, AssetReader::Index("defaultRolesConfig", i))) return false;
            // Compares with the sets accepted so far, so ids 1, 2, 1 fail at the third entry and
            // the error path points there.
            for (const auto& other : read)
                if (other.configId == config.configId)
                    return reader.Fail(AssetReader::Member(AssetReader::Index("defaultRolesConfig", i), "configId"),
                                       "used twice");
            read.push_back(std::move(config));
        }
        sets = std::move(read);
        return true;
    }
};

// Reads just the rule set, role set id and law card game type of a game; Load fills in the rest.
// Entries go straight into configs, which is also the list searched for duplicates, so the caller
// passes an empty vector and drops it on failure.
struct GameConfigsAsset {
    std::vector<GameConfig>& configs;
    bool Read(const Json& j, AssetReader& reader) {
        const Json* list = reader.RequireArray(j, "", "gameConfigs");
        if (list == nullptr) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = AssetReader::Index("gameConfigs", i);
            GameConfig c;
            std::string ruleSet;
            if (!reader.Require((*list)[i], path, "ruleSet", ruleSet) ||
                !reader.Require((*list)[i], path, "roleConfigId", c.roleConfigId) ||
                !reader.Optional((*list)[i], path, "lawCardGameType", c.lawCardGameType))
                return false;
            // The file must spell the rule set exactly as RoleRuleSetName gives it. A new rule set
            // needs a branch here and a place in the loop of Load, which demands a configuration
            // for the rule sets it lists.
            if (ruleSet == RoleRuleSetName(RoleRuleSet::NightAndDay)) c.ruleSet = RoleRuleSet::NightAndDay;
            else if (ruleSet == RoleRuleSetName(RoleRuleSet::PolicyCard)) c.ruleSet = RoleRuleSet::PolicyCard;
            else return reader.Fail(AssetReader::Member(path, "ruleSet"), "not a rule set");
            for (const auto& other : configs)
                if (other.ruleSet == c.ruleSet)
                    return reader.Fail(AssetReader::Member(path, "ruleSet"), "rule set configured twice");
            configs.push_back(std::move(c));
        }
        return true;
    }
};

// The three visuals of the policy-card screen, kept as their JSON for the screen to read. Each
// list entry needs its type (one of `types`) and its text fields; `ordered` lists must give
// type i at position i, since cards index the list by their law type.
struct ScreenRowsAsset {
    Json& out;
    const char* list;
    const char* typeKey;
    // Keys that must be present as text in each row. The values are thrown away after the check,
    // since the screen reads them from the kept JSON.
    std::vector<const char*> texts;
    bool ordered = false;
    // Key of a required text on the document's root, or null for none; of the three adapters in
    // Load, the policy cards set it.
    const char* rootText = nullptr;

    bool Read(const Json& j, AssetReader& reader) {
        const Json* rows = reader.RequireArray(j, "", list);
        if (rows == nullptr) return false;
        for (size_t i = 0; i < rows->size(); ++i) {
            const std::string path = AssetReader::Index(list, i);
            int type = 0;
            if (!reader.Require((*rows)[i], path, typeKey, type)) return false;
            if (type != 0 && type != 1) return reader.Fail(AssetReader::Member(path, typeKey), "not 0 or 1");
            // Types 0, 1 pass, while 1, 0 fail at the first row. As type is already limited to 0
            // and 1, a third row can never match its position, so an ordered list holds at most
            // two rows.
            if (ordered && type != static_cast<int>(i))
                return reader.Fail(AssetReader::Member(path, typeKey), "out of order (Fascist 0, then Liberal 1)");
            for (const char* key : texts) {
                std::string text;
                if (!reader.Require((*rows)[i], path, key, text)) return false;
            }
        }
        if (rootText) {
            std::string text;
            if (!reader.Require(j, "", rootText, text)) return false;
        }
        // Keeps the whole document, root keys included, and only after the checks, so a refused
        // file leaves out as it was.
        out = j;
        return true;
    }
};

// A currency as the main server names it: id, name and image.
bool ReadCurrency(const Json& j, const std::string& path, AssetReader& reader) {
    // The id and image are only required to be there. The name must also be non-empty, as the
    // mocked wallet refers to currencies by name.
    int id = 0;
    std::string name, image;
    if (!reader.Require(j, path, "id", id) || !reader.Require(j, path, "name", name) ||
        !reader.Require(j, path, "image", image))
        return false;
    if (name.empty()) return reader.Fail(AssetReader::Member(path, "name"), "empty");
    return true;
}

// The in-match items of the offline match, in the main server's reply shape.
struct MockedMatchItemsAsset {
    Json& out;
    // Checks the tree from items through costs to currencies and then keeps the JSON itself. The
    // locals exist only for the checks, so a field added to the asset passes through unchecked
    // until it is read here.
    bool Read(const Json& j, AssetReader& reader) {
        const Json* items = reader.RequireArray(j, "", "items");
        if (items == nullptr) return false;
        for (size_t i = 0; i < items->size(); ++i) {
            const std::string path = AssetReader::Index("items", i);
            const Json& item = (*items)[i];
            int id = 0, amount = 0;
            std::string name;
            if (!reader.Require(item, path, "id", id) || !reader.Require(item, path, "name", name) ||
                !reader.Require(item, path, "amount", amount))
                return false;
            if (amount < 0) return reader.Fail(AssetReader::Member(path, "amount"), "must not be negative");
            const Json* costs = reader.RequireArray(item, path, "costs");
            if (costs == nullptr) return false;
            for (size_t k = 0; k < costs->size(); ++k) {
                const std::string cPath = AssetReader::Index(AssetReader::Member(path, "costs"), k);
                int costId = 0, price = 0, index = 0;
                if (!reader.Require((*costs)[k], cPath, "id", costId) ||
                    !reader.Require((*costs)[k], cPath, "amount", price) ||
                    !reader.Require((*costs)[k], cPath, "index", index))
                    return false;
                if (price < 0) return reader.Fail(AssetReader::Member(cPath, "amount"), "must not be negative");
                // The index is the number of the purchase the cost belongs to, so 1 is the first
                // and 0 is refused.
                if (index < 1) return reader.Fail(AssetReader::Member(cPath, "index"), "purchases count from 1");
                const Json* currency = reader.RequireObject((*costs)[k], cPath, "currency");
                // The null test must come first: it stops ReadCurrency from being given a missing
                // object.
                if (currency == nullptr || !ReadCurrency(*currency, AssetReader::Member(cPath, "currency"), reader))
                    return false;
            }
            // Optional, unlike the currency of a cost. When it is found it must be an object with
            // the same id, name and image as the other currencies.
            if (const Json* token = Foundation::JsonSerializer::FindMember(item, "token_currency")) {
                if (!token->is_object()) return reader.Fail(AssetReader::Member(path, "token_currency"), "wrong type");
                if (!ReadCurrency(*token, AssetReader::Member(path, "token_currency"), reader)) return false;
            }
        }
        // Stores the bare array without its wrapper object. RequireArray has already found the
        // key, so the lookup cannot miss here.
        out = j.at("items");
        return true;
    }
};

// The offline player's wallet: amounts by currency name.
struct MockedWalletAsset {
    std::vector<std::pair<std::string, int64_t>>& out;
    bool Read(const Json& j, AssetReader& reader) {
        const Json* list = reader.RequireArray(j, "", "currencies");
        if (list == nullptr) return false;
        // Filled apart from out, so a bad entry halfway through does not leave half a wallet. The
        // pairs keep the order of the file, and an amount of 0 is accepted.
        std::vector<std::pair<std::string, int64_t>> read;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = AssetReader::Index("currencies", i);
            std::string name;
            int64_t amount = 0;
            if (!reader.Require((*list)[i], path, "name", name) || !reader.Require((*list)[i], path, "amount", amount))
                return false;
            if (name.empty()) return reader.Fail(AssetReader::Member(path, "name"), "empty");
            if (amount < 0) return reader.Fail(AssetReader::Member(path, "amount"), "must not be negative");
            read.emplace_back(name, amount);
        }
        out = std::move(read);
        return true;
    }
};

// How the emotes fly: a "sprite" or "spine" config per emote; a config without a name, or with
// a negative duration, is refused.
struct EmoteConfigsAsset {
    EmotePresentationConfigRepository& out;
    bool Read(const Json& j, AssetReader& reader) {
        const Json* list = reader.RequireArray(j, "", "emotePresentationConfigs");
        if (list == nullptr) return false;
        // Collects the configs locally; the target repository changes only when the whole list has
        // passed.
        EmotePresentationConfigRepository read;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = AssetReader::Index("emotePresentationConfigs", i);
            const Json& e = (*list)[i];
            std::string kind;
            if (!reader.Require(e, path, "kind", kind)) return false;
            // Held through the base type so that the fields shared by both kinds are read once,
            // after the branch has created the concrete config and read its own fields. Another
            // kind needs only its own branch.
            std::shared_ptr<EmotePresentationConfig> config;
            if (kind == "sprite") {
                auto sprite = std::make_shared<SpriteEmotePresentationConfig>();
                if (!reader.Require(e, path, "emoteSprite", sprite->emoteSprite)) return false;
                config = sprite;
            } else if (kind == "spine") {
                auto spine = std::make_shared<SpineEmotePresentationConfig>();
                if (!reader.Require(e, path, "skeletonDataAsset", spine->skeletonDataAsset) ||
                    !reader.Optional(e, path, "hasHitAnimation", spine->hasHitAnimation) ||
                    !reader.Optional(e, path, "hitAnimationName", spine->hitAnimationName) ||
                    !reader.Optional(e, path, "hasThrowingAnimation", spine->hasThrowingAnimation) ||
                    !reader.Optional(e, path, "throwingAnimationName", spine->throwingAnimationName) ||
                    !reader.Optional(e, path, "hasPreAnimation", spine->hasPreAnimation) ||
                    !reader.Optional(e, path, "PreAnimationName", spine->PreAnimationName))
                    return false;
                config = spine;
            } else {
                return reader.Fail(AssetReader::Member(path, "kind"), "neither \"sprite\" nor \"spine\"");
            }
            if (!reader.Require(e, path, "emoteName", config->emoteName) ||
                !reader.Optional(e, path, "emoteIcon", config->emoteIcon) ||
                !reader.Optional(e, path, "movingDurationInSeconds", config->movingDurationInSeconds) ||
                !reader.Optional(e, path, "remainOnPlayerDurationInSeconds", config->remainOnPlayerDurationInSeconds) ||
                !reader.Optional(e, path, "hasRotationAnimation", config->hasRotationAnimation) ||
                !reader.Optional(e, path, "hasZAxisAnimation", config->hasZAxisAnimation) ||
                !reader.Optional(e, path, "hasHitSound", config->hasHitSound) ||
                !reader.Optional(e, path, "hitSfx", config->hitSfx) ||
                !reader.Optional(e, path, "hitSfxLength", config->hitSfxLength))
                return false;
            if (config->emoteName.empty()) return reader.Fail(AssetReader::Member(path, "emoteName"), "empty");
            // Written as !(x >= 0) instead of x < 0 so that NaN, for which each comparison is
            // false, is refused too. A duration of 0 passes.
            if (!(config->movingDurationInSeconds >= 0) || !(config->remainOnPlayerDurationInSeconds >= 0))
                return reader.Fail(path, "a duration must not be negative");
            read.emotePresentationConfigs.push_back(std::move(config));
        }
        // Assigns into the existing repository object, so pointers to it taken earlier stay valid
        // and see the new list.
        out = std::move(read);
        return true;
    }
};

// The report reasons offered before the server gives any: one per report code.
struct ReportReasonsAsset {
    Json& out;
    bool Read(const Json& j, AssetReader& reader) {
        const Json* list = reader.RequireArray(j, "", "reasons");
        if (list == nullptr) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = AssetReader::Index("reasons", i);
            const Json& r = (*list)[i];
            int id = 0, level = 0, code = 0;
            std::string title, description, related;
            // Like the other locals, this serves the type check alone. The kept JSON does not gain
            // a canSelect where the file leaves it out, so whoever reads it must handle a missing
            // key.
            bool canSelect = true;
            if (!reader.Require(r, path, "id", id) || !reader.Require(r, path, "punishmentlevel", level) ||
                !reader.Require(r, path, "title", title) || !reader.Require(r, path, "description", description) ||
                !reader.Optional(r, path, "relatedPunishment", related) || !reader.Require(r, path, "code", code) ||
                !reader.Optional(r, path, "canSelect", canSelect))
                return false;
            if (title.empty()) return reader.Fail(AssetReader::Member(path, "title"), "empty");
            // Codes 0 to 6 are accepted. A new report code needs this bound raised, or the whole
            // asset, and with it the configuration, is refused.
            if (code < 0 || code > 6) return reader.Fail(AssetReader::Member(path, "code"), "not a report code");
        }
        out = *list;
        return true;
    }
};

}  // namespace

// Checks that role sets, party groups and boards agree for each table size of the role set, and
// returns the first problem with its file name, or an empty string. With a size of 5 made of 2
// Kovra-side and 3 other players, the groups for 5 must list the fascist party with 2 and the
// other with 3, and both need a board for 5. A role set without table sizes passes, so Load rules
// that out beforehand.
std::string CheckPolicyCardTables(const GameCardNumberConfig& roleSets, const PartyGroupRepository& groups,
                                  const BoardRepository& boards) {
    for (const auto& entry : roleSets.cards) {
        const std::string count = std::to_string(entry.playerCounts);
        int fascists = 0, liberals = 0;
        // The conditional picks which counter grows: Kovra-side roles count as fascists and the
        // others as liberals, each by the number of players holding the role.
        for (const auto& r : entry.roleCountData)
            (RoleTraitsOf(r.role).kovraSide ? fascists : liberals) += r.count;
        const auto parties = groups.GetMatchingPartyGroupsConfigs(entry.playerCounts);
        if (parties.empty()) return "PartyGroupRepository.json: groupRepositories: no group for player count " + count;
        // -1 means the party has not been listed yet, which serves both the duplicate test and the
        // final comparison. A size with no liberals still needs a liberal row with 0 players,
        // because -1 differs from 0.
        int seenFascist = -1, seenLiberal = -1;
        for (const auto& p : parties) {
            // A reference, so the assignment below writes back to the chosen counter. A party type
            // other than Fascist lands in the liberal one.
            int& seen = p.partyType == PartyType::Fascist ? seenFascist : seenLiberal;
            if (seen >= 0) return "PartyGroupRepository.json: groupRepositories: player count " + count + " lists a party twice";
            seen = p.partyPlayerCount;
            if (!boards.GetMatchingBoardConfigs(p.partyType, entry.playerCounts))
                return "BoardRepository.json: boardConfigs: no " + std::string(PartyTypeName(p.partyType)) +
                       " board for player count " + count;
        }
        if (seenFascist != fascists || seenLiberal != liberals)
            return "PartyGroupRepository.json: groupRepositories: player count " + count +
                   " does not match its role set (fascist " + std::to_string(fascists) + ", liberal " +
                   std::to_string(liberals) + ")";
    }
    return {};
}

// Gives either a complete set of assets or nothing. Steps after the first failure are skipped
// through ok, so error still holds the first problem when it is reported at the end.
std::optional<RulesAssets> RulesAssets::Load(const std::string& folder, std::string* errorOut) {
    RulesAssets assets;
    assets.logic = std::make_shared<GameLogicDataConfigurer>();
    assets.ui = std::make_shared<GameUIDataConfigurer>();
    std::string error;
    std::vector<GameConfig> games;
    GameLogicDataConfigurer& logic = *assets.logic;
    GameUIDataConfigurer& ui = *assets.ui;
    // The adapters hold references into the configurers, assets and games. Reading through them
    // fills those objects directly, with nothing to copy back afterwards, and they must not
    // outlive this function.
    TimersAsset timers{*ui.timersConfig};
    LawCardAsset lawCards{*logic.lawCardConfig};
    RoleSetsAsset roleSets{logic.defaultRolesConfig};
    GameConfigsAsset gameConfigs{games};
    ScreenRowsAsset policyCards{*ui.policyCardUiConfig, "uiCardConfig", "type", {"cardTexture"}, true, "backTexture"};
    ScreenRowsAsset parties{*ui.partyUiConfig, "partyUIData", "type", {"partySprite", "name"}};
    ScreenRowsAsset electionCards{*ui.ElectionCardUiData, "data", "ElectionCardType", {"Image"}};
    MockedMatchItemsAsset mockedItems{assets.mockedMatchItems};
    MockedWalletAsset mockedWallet{assets.mockedWallet};
    ReportReasonsAsset reportReasons{assets.defaultReportReasons};
    EmoteConfigsAsset emotes{*ui.emotePresentationConfigRepository};

    // The && chain stops at the first failing file, so the order decides which error is reported
    // when several files are bad. A new asset belongs in this chain, ahead of the cross-checks
    // below, which rely on all of these files having been read.
    bool ok = LoadAsset(folder, "TimersConfig.json", timers, error) &&
              LoadAsset(folder, "RolesConfig.json", roleSets, error) &&
              LoadAsset(folder, "GameConfigs.json", gameConfigs, error) &&
              LoadAsset(folder, "GameChaosConfig.json", *logic.gameChaosConfig, error) &&
              LoadAsset(folder, "BoardRepository.json", *logic.boardRepository, error) &&
              LoadAsset(folder, "PartyGroupRepository.json", *logic.partyGroupRepository, error) &&
              LoadAsset(folder, "NextPresidentConfig.json", *logic.nextPresidentConfig, error) &&
              LoadAsset(folder, "DeckConfig.json", *logic.deckConfig, error) &&
              LoadAsset(folder, "LawCardConfig.json", lawCards, error) &&
              LoadAsset(folder, "VoiceChatTimeConfig.json", *logic.voiceChatTimeConfig, error) &&
              LoadAsset(folder, "ChatActivationValidatorConfigRepository.json", *logic.chatActivationValidators, error) &&
              LoadAsset(folder, "AIBehaviorRepository.json", *logic.aiBehaviorRepository, error) &&
              LoadAsset(folder, "PresidentConfig.json", *logic.presidentConfig, error) &&
              LoadOptionalAsset(folder, "LastMoveConfig.json", *ui.lastMove, error) &&
              LoadOptionalAsset(folder, "RoleCardsConfigs.json", *ui.RoleCards, error) &&
              LoadOptionalAsset(folder, "InGameStaticConfigs.json", *ui.inGameStatic, error) &&
              LoadOptionalAsset(folder, "NightActionOptionConfig.json", *ui.nightActionOption, error) &&
              LoadOptionalAsset(folder, "ModeratorTextConfig.json", *ui.moderatorTextConfig, error) &&
              LoadOptionalAsset(folder, "PopupDynamicTextsConfig.json", *ui.popupDynamicTextsConfig, error) &&
              LoadOptionalAsset(folder, "ToastTextConfig.json", *ui.ToastTextConfig, error) &&
              LoadOptionalAsset(folder, "PolicyCardUiConfig.json", policyCards, error) &&
              LoadOptionalAsset(folder, "PartyUIGroupConfig.json", parties, error) &&
              LoadOptionalAsset(folder, "ElectionCardUiConfig.json", electionCards, error) &&
              LoadOptionalAsset(folder, "MockedMatchItems.json", mockedItems, error) &&
              LoadOptionalAsset(folder, "MockedWallet.json", mockedWallet, error) &&
              LoadOptionalAsset(folder, "DefaultReportReasons.json", reportReasons, error) &&
              LoadOptionalAsset(folder, "EmotePresentationConfigRepository.json", emotes, error);

    // Behaviour 0 must exist even if the file itself is well formed. The test on ok comes first so
    // that an earlier load error is not overwritten.
    if (ok && !logic.aiBehaviorRepository->GetConfigById(0)) {
        error = "AIBehaviorRepository.json: _behaviorConfig: no behaviour with configId 0";
        ok = false;
    }
    // Both rule sets must be playable, so a folder that configures only one is refused. Each pass
    // finds the game and its role set, checks them together and then completes the game's
    // configuration.
    for (RoleRuleSet ruleSet : {RoleRuleSet::NightAndDay, RoleRuleSet::PolicyCard}) {
        if (!ok) break;
        GameConfig* game = nullptr;
        // No break is needed, because GameConfigsAsset has refused a rule set configured twice and
        // at most one entry matches. The pointer stays valid since games no longer grows.
        for (auto& g : games)
            if (g.ruleSet == ruleSet) game = &g;
        if (game == nullptr) {
            error = "GameConfigs.json: gameConfigs: no configuration for " + std::string(RoleRuleSetName(ruleSet));
            ok = false;
            break;
        }
        const RolesConfig* set = nullptr;
        for (const auto& s : logic.defaultRolesConfig)
            if (s.configId == game->roleConfigId) set = &s;
        if (set == nullptr) {
            error = "GameConfigs.json: roleConfigId: no role set " + std::to_string(game->roleConfigId) +
                    " in RolesConfig.json";
            ok = false;
            break;
        }
        std::string problem = CheckRolesConfig(*set, ruleSet);
        // Without this, a role set with no table sizes would pass CheckPolicyCardTables, whose
        // loop would have nothing to check. The first test keeps a problem already found by
        // CheckRolesConfig.
        if (problem.empty() && set->cards.empty()) problem = "no table size";
        if (!problem.empty()) {
            error = "RolesConfig.json: defaultRolesConfig (configId " + std::to_string(set->configId) + "): " + problem;
            ok = false;
            break;
        }
        if (ruleSet == RoleRuleSet::PolicyCard) {
            // Only the policy-card game uses these tables, so they are not cross-checked for the
            // other rule set. A mismatch between the tables is reported ahead of missing law
            // cards, because the second message is set only while problem is empty.
            problem = CheckPolicyCardTables(*set, *logic.partyGroupRepository, *logic.boardRepository);
            bool cardsFound = false;
            for (const auto& d : logic.lawCardConfig->data) cardsFound = cardsFound || d.gameType == game->lawCardGameType;
            if (problem.empty() && !cardsFound)
                problem = "LawCardConfig.json: data: no cards for game type " + std::to_string(game->lawCardGameType);
            if (!problem.empty()) {
                error = problem;
                ok = false;
                break;
            }
        }
        // From here the entry in games is completed with the parts loaded from other files. It is
        // assigned to the member for its rule set at the end of the pass, so a field set after
        // that point would not reach the result.
        game->roleConfig = *set;
        game->timersConfig = ui.timersConfig;
        game->voiceChatTimeConfig = logic.voiceChatTimeConfig;
        game->inGameStaticConfigs = ui.inGameStatic;
        game->nightActionOption = ui.nightActionOption;
        game->lastMoveConfig = ui.lastMove;
        // Each rule set has its own moderator lines (their placeholders differ): its own file
        // replaces the shared one; without one it keeps the shared texts.
        game->moderatorTextConfig = ui.moderatorTextConfig;
        {
            // The rule set's name goes between the two dots, so a rename in RoleRuleSetName also
            // changes which file is looked for.
            const std::string own = "ModeratorTextConfig." + std::string(RoleRuleSetName(ruleSet)) + ".json";
            if (std::filesystem::exists(std::filesystem::path(folder) / own)) {
                // Loads into a new object, because reading into the shared one would change the
                // lines the other rule set may fall back on. A file that exists but is malformed
                // refuses the configuration and does not fall back to the shared texts.
                auto texts = std::make_shared<ModeratorTextConfig>();
                if (!LoadAsset(folder, own, *texts, error)) {
                    ok = false;
                    break;
                }
                game->moderatorTextConfig = texts;
            }
        }
        game->toastTextConfig = ui.ToastTextConfig;
        game->roleCardsConfigs = ui.RoleCards;
        game->emotePresentationConfigRepository = ui.emotePresentationConfigRepository;
        (ruleSet == RoleRuleSet::PolicyCard ? assets.policyCard : assets.nightAndDay) = *game;
    }

    // The clip list is kept as raw text and is not parsed here, so a mistake in its JSON does not
    // refuse the configuration. Binary mode keeps the bytes as they are, without line-ending
    // translation.
    if (ok) {
        const auto clips = std::filesystem::path(folder) / "AudioClips.json";
        if (std::filesystem::exists(clips)) {
            std::ifstream in(clips, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            assets.audioClips = text.str();
        }
    }
    // The failures above meet here, so a problem is logged once. errorOut may be null, and it is
    // left untouched when loading succeeds.
    if (!ok) {
        Platform::Debug::LogError("[RulesAssets]: configuration refused: " + error);
        if (errorOut) *errorOut = error;
        return std::nullopt;
    }
    return assets;
}

// Registers the logic configurer alone; the ui one is not passed to the manager here. Without a
// logic configurer the call does nothing.
void RulesAssets::RegisterSelf(Foundation::ConfigurationManager& manager) const {
    if (logic) logic->RegisterSelf(manager);
}

}  // namespace BoardGame::Logic
