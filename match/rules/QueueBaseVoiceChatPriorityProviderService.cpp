/*
 * Keeps each player's speaking budget and the queue of reserved turns, both in _model, which is
 * registered for state backup. Records are keyed by the id as decimal text, and the queue holds
 * the same text. Setup fills the records, RegisterPlayer queues a player, StartTurn stamps the
 * clock and takes one turn, and FinishTurn charges the elapsed seconds. Neither of the last two
 * moves the queue; UnRegisterPlayer does that. The configurer and the installer at the end hand
 * over the time budget, which has to be set before records are made, because each record copies
 * it.
 */
#include "match/rules/QueueBaseVoiceChatPriorityProviderService.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "foundation/Utility.h"
#include "match/engine/GameStateDataManager.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

using Platform::Debug;

QueueBaseVoiceChatPriorityProviderService::QueueBaseVoiceChatPriorityProviderService(
    int agentId, IGameStateDataManager* stateManager, Foundation::ConfigurationManager* configurationManager)
    : _agentId(agentId), stateManager_(stateManager)
{
    // The budget arrives through SetConfig during this call; without a configuration manager it
    // stays at the defaults of VoiceChatTimeConfig until someone calls SetConfig.
    if (configurationManager) configurationManager->Configure(*this);
    if (stateManager_) stateManager_->Register(&_model);
}

QueueBaseVoiceChatPriorityProviderService::~QueueBaseVoiceChatPriorityProviderService()
{
    // The manager was given the address of a member, so it must outlive this service, and the
    // model has to be taken out before that member is destroyed.
    if (stateManager_) stateManager_->UnRegister(&_model);
}

uint32_t QueueBaseVoiceChatPriorityProviderService::ServerClockSeconds()
{
    using namespace std::chrono;
    // From the epoch, shifted like the corrected clock, to the corrected now.
    const auto epoch = system_clock::time_point{} - Foundation::Utility::ServerClientTimeSpan();
    const auto seconds = duration_cast<std::chrono::seconds>(Foundation::Utility::GetDateTimeUtc() - epoch).count();
    // Out-of-range times are clamped, not wrapped: a clock before the epoch gives 0 and one past
    // 4294967295 gives that maximum. In startTimeEpoch, 0 also means that no turn is running.
    if (seconds <= 0) return 0;
    if (seconds > static_cast<long long>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(seconds);
}

std::optional<int> QueueBaseVoiceChatPriorityProviderService::ParsePlayerId(const std::string& text)
{
    int16_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars stops at the first character that does not fit, so end must reach last: "12a" is
    // refused, and so are "+5" and "40000", which is above 32767. "-1" and "007" pass, as -1 and
    // 7.
    auto [end, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || end != last) {
        Debug::LogError("[QueueBaseVoiceChatPriorityProviderService] player id \"" + text.substr(0, 32) +
                        "\" is not a 16-bit number; dropped");
        return std::nullopt;
    }
    return static_cast<int>(value);
}

QueueBaseVoiceChatPlayerData QueueBaseVoiceChatPriorityProviderService::NewRecord(const std::string& id) const
{
    QueueBaseVoiceChatPlayerData record;
    record.playerId = id;
    // The budget is copied, so a later SetConfig reaches existing records only through Reset or,
    // for the extra seconds, RechargeSpeechTime.
    record.spokenTimeCount = _timeconfig.maxVoiceTimeCount;
    record.spokenTimeAmount = _timeconfig.maxVoiceTimeAmount;
    record.startTimeEpoch = 0;
    return record;
}

// Null when there is no record. The pointer survives the insertion of other players, since
// std::map does not move its entries.
QueueBaseVoiceChatPlayerData* QueueBaseVoiceChatPriorityProviderService::Find(int playerId)
{
    auto it = _model.PlayersIdToVoiceDataMapping.find(std::to_string(playerId));
    return it == _model.PlayersIdToVoiceDataMapping.end() ? nullptr : &it->second;
}

const QueueBaseVoiceChatPlayerData* QueueBaseVoiceChatPriorityProviderService::Find(int playerId) const
{
    auto it = _model.PlayersIdToVoiceDataMapping.find(std::to_string(playerId));
    return it == _model.PlayersIdToVoiceDataMapping.end() ? nullptr : &it->second;
}

QueueBaseVoiceChatPlayerData* QueueBaseVoiceChatPriorityProviderService::Lookup(int playerId)
{
    auto* record = Find(playerId);
    if (!record) Debug::Log("user with Id " + std::to_string(playerId) + " does not exist ");
    return record;
}

void QueueBaseVoiceChatPriorityProviderService::SetUpVoiceChatPriorityProvider(const std::vector<int>& playerIds)
{
    for (int id : playerIds) {
        const std::string key = std::to_string(id);
        // Overwrites: a player already known gets a full budget and loses any start time. Players
        // not in the list, and the queue, stay as they are.
        _model.PlayersIdToVoiceDataMapping[key] = NewRecord(key);
    }
}

const QueueBaseVoiceChatPlayerData* QueueBaseVoiceChatPriorityProviderService::GetNextPlayerTurn() const
{
    if (!_model.PlayersPriority.empty()) {
        // Only looks at the head and leaves it queued. A head without a record gives null, even if
        // later entries have one.
        auto it = _model.PlayersIdToVoiceDataMapping.find(_model.PlayersPriority.front());
        if (it != _model.PlayersIdToVoiceDataMapping.end()) return &it->second;
    }
    Debug::Log("there is no player with with index 0 of priority found in Voice data mapping");
    return nullptr;
}

std::optional<int> QueueBaseVoiceChatPriorityProviderService::GetNextPlayerTurnId() const
{
    const auto* next = GetNextPlayerTurn();
    if (!next) return std::nullopt;
    return ParsePlayerId(next->playerId);
}

const QueueBaseVoiceChatPlayerData* QueueBaseVoiceChatPriorityProviderService::GetPlayerVoiceData(int playerId) const
{
    const auto* record = Find(playerId);
    if (!record) Debug::Log("user with Id " + std::to_string(playerId) + " does not exist ");
    return record;
}

bool QueueBaseVoiceChatPriorityProviderService::IsPlayerValidToRegister(int playerId) const
{
    const auto* record = Find(playerId);
    // Both parts must be left: 12 seconds with 0 turns is refused, and so is 1 turn with 0
    // seconds. Whether the player is already queued plays no part here.
    return record && record->spokenTimeAmount > 0 && record->spokenTimeCount > 0;
}

bool QueueBaseVoiceChatPriorityProviderService::RegisterPlayer(int playerId)
{
    const std::string key = std::to_string(playerId);
    auto* record = Find(playerId);
    const bool queued = IsPlayerReserveTurn(playerId);
    bool valid = true;
    if (!record) {
        // An unknown player gets a full record and skips the budget check, so someone left out of
        // the setup can still reserve a turn.
        record = &(_model.PlayersIdToVoiceDataMapping[key] = NewRecord(key));
    } else {
        valid = IsPlayerValidToRegister(playerId);
    }
    if (!valid) Debug::LogWarning("could not add player with " + key + " is not valid for register ");
    if (queued) Debug::LogWarning("could not add player with " + key + " to turn list beacuse player have turn");
    if (!valid || queued) return false;
    _model.PlayersPriority.push_back(record->playerId);
    return true;
}

bool QueueBaseVoiceChatPriorityProviderService::IsPlayerReserveTurn(int playerId) const
{
    const std::string key = std::to_string(playerId);
    return std::find(_model.PlayersPriority.begin(), _model.PlayersPriority.end(), key) != _model.PlayersPriority.end();
}

bool QueueBaseVoiceChatPriorityProviderService::UnRegisterPlayer(int playerId)
{
    auto& queue = _model.PlayersPriority;
    auto it = std::find(queue.begin(), queue.end(), std::to_string(playerId));
    // RegisterPlayer refuses a queued player, so erasing one match is enough. The result is true
    // even if the player was not queued, so it does not tell whether anything was removed.
    if (it != queue.end()) queue.erase(it);
    return true;
}

void QueueBaseVoiceChatPriorityProviderService::SetPlayerVoiceData(const std::string& rawPlayerVoiceData)
{
    auto parsed = Foundation::JsonSerializer::Parse(rawPlayerVoiceData);
    if (!parsed) {
        Debug::LogError("[QueueBaseVoiceChatPriorityProviderService] voice record (" +
                        std::to_string(rawPlayerVoiceData.size()) + " bytes) is malformed; dropped");
        return;
    }
    ApplyPlayerVoiceData(*parsed.value, rawPlayerVoiceData.size());
}

void QueueBaseVoiceChatPriorityProviderService::SetParsedPlayerVoiceData(const Foundation::Json& playerVoiceData)
{
    // 0 stands for "no text length known"; the size is then worked out only if the log message
    // needs it.
    ApplyPlayerVoiceData(playerVoiceData, 0);
}

void QueueBaseVoiceChatPriorityProviderService::ApplyPlayerVoiceData(const Foundation::Json& playerVoiceData,
                                                                     size_t textBytes)
{
    QueueBaseVoiceChatPlayerData received;
    if (!received.FromJson(playerVoiceData)) {
        if (textBytes == 0) textBytes = Foundation::JsonSerializer::Dump(playerVoiceData).size();
        Debug::LogError("[QueueBaseVoiceChatPriorityProviderService] voice record (" + std::to_string(textBytes) +
                        " bytes) is malformed; dropped");
        return;
    }
    auto id = ParsePlayerId(received.playerId);
    if (!id) return;
    auto* record = Find(*id);
    if (record) {
        // Only the budget is taken over. startTimeEpoch keeps its local value, so a turn timed
        // here is still charged from its own start.
        record->spokenTimeCount = received.spokenTimeCount;
        record->spokenTimeAmount = received.spokenTimeAmount;
        return;
    }
    Debug::LogWarning("[QueueBaseVoiceChatPriorityProviderService] no voice record for player " + received.playerId +
                      "; the received one is stored");
    // Rewrites the id in the form that Find looks up: "007" parses to 7, and stored under "007" it
    // would be missed by Find(7), which searches for "7".
    received.playerId = std::to_string(*id);
    _model.PlayersIdToVoiceDataMapping[received.playerId] = received;
}

void QueueBaseVoiceChatPriorityProviderService::RechargeSpeechTime(int playerId)
{
    auto* record = Lookup(playerId);
    if (!record) return;
    record->spokenTimeCount = 3;
    // Replaces the seconds instead of adding to them: with 5 left and an extra amount of 20, the
    // player has 20.
    record->spokenTimeAmount = static_cast<float>(_timeconfig.extraVoiceTimeAmount);
}

void QueueBaseVoiceChatPriorityProviderService::StartTurn(int playerId)
{
    auto* record = Lookup(playerId);
    if (!record) {
        Debug::LogError("[QueueBaseVoiceChatPriorityProviderService] turn of player " + std::to_string(playerId) +
                        " without a voice record not started");
        return;
    }
    record->startTimeEpoch = ServerClockSeconds();
    // The turn is taken at the start, so it counts even if FinishTurn never follows; the seconds
    // are charged only there.
    record->spokenTimeCount -= 1;
}

void QueueBaseVoiceChatPriorityProviderService::FinishTurn(int playerId)
{
    auto* record = Lookup(playerId);
    if (!record) return;
    // A turn this client never saw start (a replay, a rejoin mid-turn) has no start time:
    // counting from epoch 0 would wipe the player's whole budget.
    if (record->startTimeEpoch == 0) return;
    // Widened before subtracting, because an unsigned difference would wrap to a huge number if
    // the clock stepped back.
    const long long spoken = static_cast<long long>(ServerClockSeconds()) - static_cast<long long>(record->startTimeEpoch);
    // A turn from 1000 to 1025 takes 60 seconds down to 35. Ending at 1070 gives -10, and the
    // remaining turns are dropped too. At exactly 0 the turns stay, but IsPlayerValidToRegister
    // refuses the player anyway.
    record->spokenTimeAmount -= static_cast<float>(spoken);
    if (record->spokenTimeAmount < 0) record->spokenTimeCount = 0;
    record->startTimeEpoch = 0;  // the turn is booked: a second finish books nothing
}

void QueueBaseVoiceChatPriorityProviderService::Reset()
{
    // Records are refilled, not removed, so the known players remain; what a recharge granted is
    // overwritten by the normal budget.
    for (auto& [id, record] : _model.PlayersIdToVoiceDataMapping) {
        record.spokenTimeCount = _timeconfig.maxVoiceTimeCount;
        record.spokenTimeAmount = _timeconfig.maxVoiceTimeAmount;
    }
    _model.PlayersPriority.clear();
}

bool QueueBaseVoiceChatPriorityProviderService::IsAnyValidPlayerToRegister() const
{
    return std::any_of(_model.PlayersIdToVoiceDataMapping.begin(), _model.PlayersIdToVoiceDataMapping.end(),
                       [](const auto& entry) {
                           // The same test as IsPlayerValidToRegister, so players already in the
                           // queue count as well.
                           return entry.second.spokenTimeAmount > 0 && entry.second.spokenTimeCount > 0;
                       });
}

std::vector<QueueBaseVoiceChatPlayerData> QueueBaseVoiceChatPriorityProviderService::GetAllPlayersVoiceData() const
{
    std::vector<QueueBaseVoiceChatPlayerData> all;
    // The map sorts its keys as text, so player "10" comes before player "2".
    for (const auto& [id, record] : _model.PlayersIdToVoiceDataMapping) all.push_back(record);
    return all;
}

void VoiceChatTimeConfigurer::Configure(QueueBaseVoiceChatPriorityProviderService& service)
{
    if (itemConsumer) {
        const float extra = itemConsumer->GetExtraSpeechTimeAmount();
        // The fraction is cut, so 20.9 becomes 20. A NaN, infinite or negative amount is logged
        // and leaves the earlier value in place. The change is made in the configurer's own
        // timeConfig, so it remains there for the next service.
        if (std::isfinite(extra) && extra >= 0 && extra <= static_cast<float>(std::numeric_limits<int>::max()))
            timeConfig.SetExtraVoiceTimeAmount(static_cast<int>(extra));
        else
            Debug::LogError("[VoiceChatTimeConfigurer] extra speech time " + std::to_string(extra) + " ignored");
    }
    service.SetConfig(timeConfig);
}

VoiceChatTimeServiceInstaller::VoiceChatTimeServiceInstaller(Foundation::ConfigurationManager& configurationManager)
    : configurationManager_(configurationManager)
{
    // A copy taken once, at construction; Install uses it only when no configurer is found for the
    // service type.
    if (auto configurer = configurationManager_.FindConfigurer<VoiceChatTimeConfigurer>())
        _config = configurer->timeConfig;
    else
        Debug::LogError("[VoiceChatTimeServiceInstaller] no voice time configurer; default budget used");
}

std::shared_ptr<QueueBaseVoiceChatPriorityProviderService> VoiceChatTimeServiceInstaller::Install(
    int agentId, IGameStateDataManager* stateManager)
{
    std::shared_ptr<QueueBaseVoiceChatPriorityProviderService> service;
    // With a configurer, the service's constructor fetches the budget itself; otherwise the stored
    // copy is set by hand. Either way the budget is in place before the service locator can hand
    // the service out.
    if (configurationManager_.ConfigurerFor(typeid(QueueBaseVoiceChatPriorityProviderService))) {
        service = std::make_shared<QueueBaseVoiceChatPriorityProviderService>(agentId, stateManager,
                                                                              &configurationManager_);
    } else {
        service = std::make_shared<QueueBaseVoiceChatPriorityProviderService>(agentId, stateManager);
        service->SetConfig(_config);
    }
    Foundation::ServiceLocator::Register(service);
    return service;
}

}  // namespace BoardGame::Logic
