#pragma once
// The game-state backup: every registered state model under its id. Import and restore overwrite
// the live registered objects in place (controllers keep their references and the models keep
// their callbacks and listeners); a restore either applies completely or leaves every model as
// it was.
#include <string>
#include <vector>

#include "match/engine/IGameStateData.h"

namespace BoardGame::Logic {

class IGameStateDataManager {
public:
    virtual ~IGameStateDataManager() = default;
    virtual void Register(IGameStateData* data) = 0;
    virtual void UnRegister(IGameStateData* data) = 0;
    virtual bool ImportData(const std::string& id, const std::string& text) = 0;
    virtual std::string ExportData(const std::string& id) const = 0;
    virtual std::string BackupAllData() const = 0;
    virtual bool RestoreAllData(const std::string& text) = 0;
    virtual void Register(IGameStateUpdater* updater) = 0;
    virtual void UnRegister(IGameStateUpdater* updater) = 0;
    virtual void UpdateStates() = 0;
    virtual void Reset() = 0;
};

class GameStateDataManager : public IGameStateDataManager {
public:
    // Largest backup text accepted by RestoreAllData / ImportData.
    static constexpr size_t MaxStateTextSize = 4 * 1024 * 1024;

    void Register(IGameStateData* data) override;
    void UnRegister(IGameStateData* data) override;
    bool ImportData(const std::string& id, const std::string& text) override;
    std::string ExportData(const std::string& id) const override;
    std::string BackupAllData() const override;
    bool RestoreAllData(const std::string& text) override;
    void Register(IGameStateUpdater* updater) override;
    void UnRegister(IGameStateUpdater* updater) override;
    void UpdateStates() override;
    void Reset() override;

    // The backup as a JSON object, and its restore from one (same rules as the texts).
    Json BackupAll() const;
    bool RestoreAll(const Json& state);

    IGameStateData* Find(const std::string& id) const;
    size_t Count() const { return models_.size(); }

private:
    std::vector<IGameStateData*> models_;
    std::vector<IGameStateUpdater*> updaters_;
};

}  // namespace BoardGame::Logic
