#pragma once
// Fixed answers of the policy-card bots, and the president candidate setting.
#include <optional>
#include <type_traits>
#include <vector>

#include "foundation/ConfigurationManager.h"
#include "match/engine/PolicyStateModels.h"
#include "match/rules/AssetReader.h"
#include "platform/core/Random.h"

namespace BoardGame::Logic {

// A constant, the current value of a shared variable bound in code, or a shared variable
// asset of our own kind that draws each value from the match's seeded generator (a boolean
// that is true with the given chance; an integer picked among the seats on offer), so that a
// seeded match replays the same draws.
template <typename T>
struct ConfigurableValue {
    T constant{};
    const T* shared = nullptr;
    std::optional<double> chance;  // booleans
    bool pickOffered = false;      // integers
    // The offered seats matter only to a pick; a pick with none on offer is -1.
    T Value(const std::vector<int>& offered = {}) const
    {
        if (shared != nullptr) return *shared;
        if constexpr (std::is_same_v<T, bool>) {
            if (chance) return Platform::Random::Shared().NextDouble() < *chance;
        } else if constexpr (std::is_same_v<T, int>) {
            if (pickOffered) return offered.empty() ? -1 : Platform::Random::Shared().Pick(offered);
        }
        return constant;
    }
};
using ConfigurableInt = ConfigurableValue<int>;
using ConfigurableBool = ConfigurableValue<bool>;

struct AIBehaviorConfig {
    int configId = 0;
    ConfigurableInt nominatedChancellor;  // -1: any eligible player
    ConfigurableBool electionVote;
    PolicySelection presidentPolicySelection;
    PolicySelection chancellorPolicySelection;
    // Optional: whether the chancellor asks for a veto while it is on offer, and whether the
    // president confirms one; without them the selections' veto states decide.
    std::optional<ConfigurableBool> vetoRequest;
    std::optional<ConfigurableBool> vetoConfirm;
    // Optional: whether the president changes his candidate after the discussion.
    std::optional<ConfigurableBool> candidateChange;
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

// Reads {"constant": v}, a bare value, or a seeded variable: for booleans
// {"variable": {"type": "SeededChanceVariable", "chance": 0..1}}, for integers
// {"variable": {"type": "SeededSeatPickVariable"}}.
bool ReadConfigurable(const Foundation::Json& object, std::string_view path,
                      std::string_view key, ConfigurableInt& out, AssetReader& reader);
bool ReadConfigurable(const Foundation::Json& object, std::string_view path,
                      std::string_view key, ConfigurableBool& out, AssetReader& reader);

}  // namespace BoardGame::Logic
