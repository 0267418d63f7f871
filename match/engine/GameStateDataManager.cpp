/*
 * Saves and reloads registered state models as JSON keyed by their ids, and runs the registered
 * updaters on request. Incoming text is parsed and then handed to the live models through
 * FromJson; outgoing state is written by each model into a fresh object that is then dumped.
 * Import and restore both take snapshots before writing, because a model may stop half-read. The
 * lists hold plain pointers that are not deleted here, so an owner must unregister its object
 * before destroying it. Neither import nor restore runs the updaters; UpdateStates is a separate
 * call.
 */
#include "match/engine/GameStateDataManager.h"

#include <algorithm>
#include <utility>

#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Foundation::JsonSerializer;
using Platform::Debug;

namespace {

Json Snapshot(const IGameStateData& model)
{
    // Starting from an empty object means a model that writes no fields still yields {} instead of
    // null, which RestoreAll would refuse.
    Json j = Json::object();
    model.ToJson(j);
    return j;
}

}  // namespace

void GameStateDataManager::Register(IGameStateData* data)
{
    if (!data) return;
    if (std::find(models_.begin(), models_.end(), data) != models_.end()) return;
    // Ids must stay unique: Find stops at the first match, and BackupAll would write two models
    // under one key. Registering the same pointer again has already returned quietly above.
    if (Find(data->GetId())) {
        Debug::LogError("[GameStateDataManager] a state with id \"" + data->GetId() +
                        "\" is already registered; the first one is kept");
        return;
    }
    models_.push_back(data);
}

void GameStateDataManager::UnRegister(IGameStateData* data)
{
    // Matches by pointer, not id, so unregistering a refused duplicate leaves the model that holds
    // the id in place.
    std::erase(models_, data);
}

IGameStateData* GameStateDataManager::Find(const std::string& id) const
{
    for (auto* model : models_)
        if (model->GetId() == id) return model;
    return nullptr;
}

bool GameStateDataManager::ImportData(const std::string& id, const std::string& text)
{
    IGameStateData* model = Find(id);
    if (!model) {
        Debug::LogError("[GameStateDataManager] import for unknown state \"" + id + "\" dropped");
        return false;
    }
    auto parsed = JsonSerializer::Parse(text, MaxStateTextSize);
    if (!parsed || !parsed.value->is_object()) {
        Debug::LogError("[GameStateDataManager] state \"" + id + "\" text (" + std::to_string(text.size()) +
                        " bytes) is not a JSON object; dropped");
        return false;
    }
    // Taken before FromJson touches the model; on failure the same object is read back over
    // whatever fields were already changed.
    Json before = Snapshot(*model);
    if (!model->FromJson(*parsed.value)) {
        model->FromJson(before);
        Debug::LogError("[GameStateDataManager] state \"" + id + "\" text (" + std::to_string(text.size()) +
                        " bytes) is malformed; dropped");
        return false;
    }
    return true;
}

std::string GameStateDataManager::ExportData(const std::string& id) const
{
    IGameStateData* model = Find(id);
    if (!model) {
        Debug::LogWarning("[GameStateDataManager] export of unknown state \"" + id + "\"");
        return "{}";
    }
    return JsonSerializer::Dump(Snapshot(*model));
}

Json GameStateDataManager::BackupAll() const
{
    Json all = Json::object();
    for (auto* model : models_) all[model->GetId()] = Snapshot(*model);
    return all;
}

std::string GameStateDataManager::BackupAllData() const { return JsonSerializer::Dump(BackupAll()); }

bool GameStateDataManager::RestoreAll(const Json& state)
{
    if (!state.is_object()) {
        Debug::LogError("[GameStateDataManager] backup is not a JSON object; dropped");
        return false;
    }
    // Unknown ids only warn. With a and b registered, a backup holding a and x overwrites a,
    // ignores x and leaves b alone.
    for (auto it = state.begin(); it != state.end(); ++it)
        if (!Find(it.key())) Debug::LogWarning("[GameStateDataManager] backup holds unknown state \"" + it.key() + "\"");

    // Keep every model's current state, so a failure part-way puts all of them back.
    std::vector<std::pair<IGameStateData*, Json>> saved;
    saved.reserve(models_.size());
    for (auto* model : models_) saved.emplace_back(model, Snapshot(*model));

    for (auto* model : models_) {
        auto found = state.find(model->GetId());
        if (found == state.end()) continue;  // not in the backup: left as it is
        if (!found->is_object() || !model->FromJson(*found)) {
            Debug::LogError("[GameStateDataManager] state \"" + model->GetId() +
                            "\" in the backup is malformed; restore dropped");
            // Covers every model, not just the failed one: if the third of five fails, two already
            // hold new state and the third may be half-read. The last two merely get their own
            // values back.
            for (auto& [m, json] : saved) m->FromJson(json);
            return false;
        }
    }
    return true;
}

bool GameStateDataManager::RestoreAllData(const std::string& text)
{
    auto parsed = JsonSerializer::Parse(text, MaxStateTextSize);
    if (!parsed) {
        Debug::LogError("[GameStateDataManager] backup text (" + std::to_string(text.size()) +
                        " bytes) does not parse: " + parsed.error + "; dropped");
        return false;
    }
    return RestoreAll(*parsed.value);
}

void GameStateDataManager::Register(IGameStateUpdater* updater)
{
    if (updater && std::find(updaters_.begin(), updaters_.end(), updater) == updaters_.end())
        updaters_.push_back(updater);
}

void GameStateDataManager::UnRegister(IGameStateUpdater* updater) { std::erase(updaters_, updater); }

void GameStateDataManager::UpdateStates()
{
    // Iterating over a copy lets an updater register or unregister others during the pass. One
    // removed meanwhile is still called, so it must outlive the pass.
    auto updaters = updaters_;
    for (auto* updater : updaters) updater->UpdateState();
}

void GameStateDataManager::Reset()
{
    models_.clear();
    updaters_.clear();
}

}  // namespace BoardGame::Logic
