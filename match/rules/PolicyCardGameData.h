#pragma once
// The smaller game-data assets of the policy-card game and of the match: chaos capacity,
// deck, next president, speaking-turn budget and chat validators. They hold what the
// configuration gives; the rule objects built from them live with the rules.
#include <string>
#include <vector>

#include "foundation/ConfigurationManager.h"
#include "match/rules/AssetReader.h"

namespace BoardGame::Logic {

class GameChaosConfig : public Foundation::ScriptableGameData {
public:
    int maxChaosCapacity = 3;
    bool Read(const Foundation::Json& j, AssetReader& reader);
};

struct DeckTypeConfig {
    std::string type = "PardavelDeckTypeConfig";
    int minimumDeckSizeToShuffle = 2;
};
struct DeckShuffleConfig {
    std::string type = "PardavelDeckShuffleConfig";
};
class DeckConfig : public Foundation::ScriptableGameData {
public:
    DeckTypeConfig deckTypeConfig;
    DeckShuffleConfig deckShuffleConfig;
    bool Read(const Foundation::Json& j, AssetReader& reader);
};

// Calculator: "OrderBaseNextPresidentCalculatorConfig" (firstPresidentId) or
// "FixedNextPresidentCalculatorConfig" (constantPresidentId).
struct NextPresidentCalculatorTypeConfig {
    std::string type = "OrderBaseNextPresidentCalculatorConfig";
    int firstPresidentId = 0;
    int constantPresidentId = 0;
};
// Validators by their configuration class name, asked in list order.
struct NextPresidentValidatorTypeConfig {
    std::string type;
};
class NextPresidentConfig : public Foundation::ScriptableGameData {
public:
    NextPresidentCalculatorTypeConfig nextPresidentCalculatorTypeConfig;
    std::vector<NextPresidentValidatorTypeConfig> validatorsConfig;
    bool Read(const Foundation::Json& j, AssetReader& reader);

    static const std::vector<std::string>& KnownValidators();
};

class VoiceChatTimeConfig : public Foundation::ScriptableGameData {
public:
    int maxVoiceTimeCount = 2;         // turns per player per conversation
    float maxVoiceTimeAmount = 60.0f;  // seconds per player per conversation
    int extraVoiceTimeAmount = 20;     // seconds granted by a recharge
    void SetExtraVoiceTimeAmount(int n) { extraVoiceTimeAmount = n; }
    bool Read(const Foundation::Json& j, AssetReader& reader);
};

// Validator entries by their configuration class name, in order.
struct ChatActivationValidatorBaseConfig {
    std::string type;
    // The validator class the entry stands for.
    std::string GetChatActivationValidatorType() const;
};
class ChatActivationValidatorConfigRepository : public Foundation::ScriptableGameData {
public:
    std::vector<ChatActivationValidatorBaseConfig> validators;
    bool Read(const Foundation::Json& j, AssetReader& reader);
};

}  // namespace BoardGame::Logic
