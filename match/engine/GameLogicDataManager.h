#pragma once
// Holds the match's game-data assets by type and the role sets by config id.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "match/engine/RoleSelector.h"

namespace BoardGame::Logic {

// A role set as the configuration names it.
struct RoleConfig {
    std::string configId;
    std::vector<RoleCardEntry> roles;
};

class GameLogicDataManager : public Foundation::IService {
public:
    GameLogicDataManager() = default;

    template <typename T>
    void RegisterGameData(std::shared_ptr<T> asset)
    {
        assets_[std::type_index(typeid(T))] = std::move(asset);
    }
    template <typename T>
    std::shared_ptr<T> GetGameData() const
    {
        auto it = assets_.find(std::type_index(typeid(T)));
        if (it == assets_.end()) return nullptr;
        return std::static_pointer_cast<T>(it->second);
    }

    // A second set with an id already kept is an error: logged, the first one stays.
    void SetRoleConfig(const std::vector<RoleConfig>& configs);
    const RoleConfig* GetRoleConfig(const std::string& configId) const;

private:
    std::map<std::type_index, std::shared_ptr<void>> assets_;
    std::map<std::string, RoleConfig> roleConfigs_;
};

}  // namespace BoardGame::Logic
