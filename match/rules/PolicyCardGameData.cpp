/*
 * Loads the settings of a policy-card match from parsed JSON and checks them. Each Read works on
 * local values and assigns its members only after the last check, so a false return leaves the
 * earlier settings in place. Problems found here are reported through the AssetReader with the
 * path of the offending member. Type names are compared with fixed lists, so an unknown kind of
 * deck, calculator or validator is refused at load time and does not reach the match.
 */
#include "match/rules/PolicyCardGameData.h"

#include <algorithm>
#include <cmath>

namespace BoardGame::Logic {

using Foundation::Json;

bool GameChaosConfig::Read(const Json& j, AssetReader& reader) {
    int capacity = 0;
    if (!reader.Require(j, "", "maxChaosCapacity", capacity)) return false;
    // A capacity of 1 is the smallest accepted; 0 fails and the member keeps its former value.
    if (capacity < 1) return reader.Fail("maxChaosCapacity", "must be at least 1");
    maxChaosCapacity = capacity;
    return true;
}

bool DeckConfig::Read(const Json& j, AssetReader& reader) {
    DeckConfig read;
    const Json* type = reader.RequireObject(j, "", "deckTypeConfig");
    if (type == nullptr) return false;
    // Evaluation stops at the first member that cannot be read, so the checks below see only
    // values that were really loaded.
    if (!reader.Require(*type, "deckTypeConfig", "type", read.deckTypeConfig.type) ||
        !reader.Require(*type, "deckTypeConfig", "minimumDeckSizeToShuffle",
                        read.deckTypeConfig.minimumDeckSizeToShuffle))
        return false;
    if (read.deckTypeConfig.type != "PardavelDeckTypeConfig")
        return reader.Fail("deckTypeConfig.type", "unknown deck type");
    // A draw takes three cards: below 2 a pile of two could be drawn from without a reshuffle.
    if (read.deckTypeConfig.minimumDeckSizeToShuffle < 2)
        return reader.Fail("deckTypeConfig.minimumDeckSizeToShuffle", "must be at least 2");
    const Json* shuffle = reader.RequireObject(j, "", "deckShuffleConfig");
    if (shuffle == nullptr) return false;
    if (!reader.Require(*shuffle, "deckShuffleConfig", "type", read.deckShuffleConfig.type)) return false;
    if (read.deckShuffleConfig.type != "PardavelDeckShuffleConfig")
        return reader.Fail("deckShuffleConfig.type", "unknown shuffle type");
    deckTypeConfig = read.deckTypeConfig;
    deckShuffleConfig = read.deckShuffleConfig;
    return true;
}

// The names are matched letter for letter, so their spelling is part of the data format: changing
// an entry makes Read refuse assets that use the present form. The list is built on the first call
// and the reference stays valid afterwards.
const std::vector<std::string>& NextPresidentConfig::KnownValidators() {
    static const std::vector<std::string> names = {
        "AlivePlayer_NextPresidentValidatorTypeConfig",
        "NotDeserterPlayer_NextPresidentValidatoTypeConfig",
        "NotDesertPlayer_NextPresidentValidatorTypeConfig",
        "NotDcPlayer_NextPresidentValidatorTypeConfig"};
    return names;
}

bool NextPresidentConfig::Read(const Json& j, AssetReader& reader) {
    NextPresidentCalculatorTypeConfig calc;
    const Json* c = reader.RequireObject(j, "", "nextPresidentCalculatorTypeConfig");
    if (c == nullptr) return false;
    const std::string cPath = "nextPresidentCalculatorTypeConfig";
    if (!reader.Require(*c, cPath, "type", calc.type)) return false;
    // Only the id that belongs to the chosen calculator is required. The other one keeps its
    // default, even if the asset contains it.
    if (calc.type == "OrderBaseNextPresidentCalculatorConfig") {
        if (!reader.Require(*c, cPath, "firstPresidentId", calc.firstPresidentId)) return false;
    } else if (calc.type == "FixedNextPresidentCalculatorConfig") {
        if (!reader.Require(*c, cPath, "constantPresidentId", calc.constantPresidentId)) return false;
    } else {
        return reader.Fail(cPath + ".type", "unknown calculator");
    }
    const Json* list = reader.RequireArray(j, "", "validatorsConfig");
    if (list == nullptr) return false;
    // Entries keep their file order and repeats are accepted; one unknown type rejects the whole
    // list.
    std::vector<NextPresidentValidatorTypeConfig> validators;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = AssetReader::Index("validatorsConfig", i);
        NextPresidentValidatorTypeConfig v;
        if (!reader.Require((*list)[i], path, "type", v.type)) return false;
        const auto& known = KnownValidators();
        if (std::find(known.begin(), known.end(), v.type) == known.end())
            return reader.Fail(path + ".type", "unknown validator");
        validators.push_back(v);
    }
    nextPresidentCalculatorTypeConfig = calc;
    validatorsConfig = std::move(validators);
    return true;
}

bool VoiceChatTimeConfig::Read(const Json& j, AssetReader& reader) {
    VoiceChatTimeConfig read;
    if (!reader.Require(j, "", "maxVoiceTimeCount", read.maxVoiceTimeCount) ||
        !reader.Require(j, "", "maxVoiceTimeAmount", read.maxVoiceTimeAmount) ||
        !reader.Require(j, "", "extraVoiceTimeAmount", read.extraVoiceTimeAmount))
        return false;
    if (read.maxVoiceTimeCount < 1) return reader.Fail("maxVoiceTimeCount", "must be at least 1");
    // The finite test is needed beside the sign test: infinity is greater than 0, and NaN <= 0 is
    // false, so both would pass as positive.
    if (!std::isfinite(read.maxVoiceTimeAmount) || read.maxVoiceTimeAmount <= 0)
        return reader.Fail("maxVoiceTimeAmount", "must be positive");
    // Zero is allowed here, unlike the amount above, and means no extra time.
    if (read.extraVoiceTimeAmount < 0) return reader.Fail("extraVoiceTimeAmount", "must not be negative");
    maxVoiceTimeCount = read.maxVoiceTimeCount;
    maxVoiceTimeAmount = read.maxVoiceTimeAmount;
    extraVoiceTimeAmount = read.extraVoiceTimeAmount;
    return true;
}

// Maps the type name in the asset to the validator's name, for example
// AIAgentChatActivationValidatorConfig to AIAgentChatActivationValidator. An empty result marks an
// unknown type, and the repository's Read relies on that, so a new validator is accepted once it
// has a line here.
std::string ChatActivationValidatorBaseConfig::GetChatActivationValidatorType() const {
    if (type == "AIAgentChatActivationValidatorConfig") return "AIAgentChatActivationValidator";
    if (type == "DeserterPlayersChatActivationValidationConfig") return "DeserterPlayersChatActivationValidation";
    if (type == "SpectatorPlayersChatActivationValidatorConfig") return "SpectatorPlayersChatActivationValidator";
    return {};
}

bool ChatActivationValidatorConfigRepository::Read(const Json& j, AssetReader& reader) {
    const Json* list = reader.RequireArray(j, "", "validators");
    if (list == nullptr) return false;
    std::vector<ChatActivationValidatorBaseConfig> read;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = AssetReader::Index("validators", i);
        ChatActivationValidatorBaseConfig v;
        if (!reader.Require((*list)[i], path, "type", v.type)) return false;
        if (v.GetChatActivationValidatorType().empty()) return reader.Fail(path + ".type", "unknown validator");
        read.push_back(v);
    }
    // Replaces the whole list, so reading a second asset does not add to the first.
    validators = std::move(read);
    return true;
}

}  // namespace BoardGame::Logic
