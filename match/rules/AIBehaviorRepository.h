#pragma once
// Fixed answers of the policy-card bots, and the president candidate setting.
#include <optional>
#include <vector>

#include "foundation/ConfigurationManager.h"
#include "match/engine/PolicyStateModels.h"
#include "match/rules/AssetReader.h"

namespace BoardGame::Logic {

// A constant, or the current value of a shared variable bound in code.
template <typename T>
struct ConfigurableValue {
    T constant{};
    const T* shared = nullptr;
    T Value() const { return shared != nullptr ? *shared : constant; }
};
using ConfigurableInt = ConfigurableValue<int>;
using ConfigurableBool = ConfigurableValue<bool>;

struct AIBehaviorConfig {
    int configId = 0;
    ConfigurableInt nominatedChancellor;  // -1: any eligible player
    ConfigurableBool electionVote;
    PolicySelection presidentPolicySelection;
    PolicySelection chancellorPolicySelection;
};

class AIBehaviorRepository : public Foundation::ScriptableGameData {
public:
    std::vector<AIBehaviorConfig> _behaviorConfig;

    // The first config with that id, or null. The bot ports use id 0.
    const AIBehaviorConfig* GetConfigById(int configId) const;
    bool Read(const Foundation::Json& j, AssetReader& reader);
};

class PresidentConfig : public Foundation::ScriptableGameData {
public:
    ConfigurableInt presidentialCandidate;
    bool Read(const Foundation::Json& j, AssetReader& reader);
};

// Reads {"constant": v} or a bare value.
bool ReadConfigurable(const Foundation::Json& object, std::string_view path,
                      std::string_view key, ConfigurableInt& out, AssetReader& reader);
bool ReadConfigurable(const Foundation::Json& object, std::string_view path,
                      std::string_view key, ConfigurableBool& out, AssetReader& reader);

}  // namespace BoardGame::Logic
