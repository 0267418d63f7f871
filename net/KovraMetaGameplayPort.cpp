/*
 * Drives an online match session from setup to teardown. SetupANewGameplaySession puts the match
 * services in the service locator and creates manager_, without which the matchmaking, rejoin and
 * clock calls end early. Requests first pass the manager's prerequisites, then start a clock sync
 * if the server time is unknown, then go on to the matchmaker, whose answers come back through
 * callbacks. Those callbacks can outlive the port, so they hold a weak copy of alive_ and test it
 * before touching members. Settings and cached match ids are kept in the DataManager, which may be
 * absent.
 */
#include "net/KovraMetaGameplayPort.h"

#include "foundation/DataManager.h"
#include "foundation/ServiceLocator.h"
#include "foundation/Utility.h"
#include "match/engine/GameLogicDataManager.h"
#include "match/engine/MatchServices.h"
#include "platform/net/GameServerCodec.h"
#include "net/NakamaManager.h"
#include "net/NakamaMatchPresenceManager.h"
#include "net/NakamaServicesUtility_PrefsKeyManager.h"
#include "net/voice/VoiceChatServices.h"
#include "net/voice/VoiceStandIns.h"
#include "ui/LoadingOverlay.h"
#include "ui/Moderator.h"
#include "platform/core/Debug.h"
#include "platform/core/Routine.h"

namespace EssentialServices::Network {

using Platform::Debug;
namespace Fields = Foundation::DataFields;

namespace {

std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }

void StopLoadingOverlay()
{
    if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay();
}

// Searches from the start again after an erase, so text that closes up into a new suffix goes too.
// The id "abc.nakama-node-1" becomes "abc"; an id without the suffix comes back unchanged.
std::string StripNodeSuffix(std::string id)
{
    const std::string suffix = ".nakama-node-1";
    for (auto at = id.find(suffix); at != std::string::npos; at = id.find(suffix)) id.erase(at, suffix.size());
    return id;
}

}  // namespace

// Joins two sources: the presence table gives the seats and their logical ids, rawDatas gives
// names and cosmetics. A row belongs to the first player whose uuid equals the row's username.
// Players without a row are left out with no error, and an empty table gives true with empty
// lists.
bool KovraMetaGameplayDataHolder::FillIngamePlayerData(const std::vector<RoomPlayerData>& rawDatas,
                                                       const NakamaMatchPresenceManager& presences)
{
    // Rebuilt, not appended: a second call (a rejoin in the same run) must not double the seats.
    ingamePlayerData.clear();
    usersSmallData.clear();
    std::vector<BoardGame::Logic::PlayerData> players;
    std::vector<BoardGame::Logic::UserSmallData> users;
    for (const auto& row : presences.GetUserPresencesTable()) {
        if (!row) continue;
        const RoomPlayerData* player = nullptr;
        for (const auto& p : rawDatas)
            if (p.uuid == row->username) {
                player = &p;
                break;
            }
        if (!player) {
            Debug::LogError("[KovraMetaGameplayDataHolder]: no room player for " + row->username);
            return false;
        }
        BoardGame::Logic::CosmeticProfileDataModel cosmetics;
        cosmetics.profileName = player->profileName;
        cosmetics.avatar.imageId = player->avatarId;
        cosmetics.frame.imageId = player->frameId;
        cosmetics.namePlaque.imageId = player->plaqueId;
        BoardGame::Logic::PlayerData data;
        data.playerName = player->profileName.empty() ? "ناشناس" : player->profileName;
        data.userId = row->logicalId;
        // The account id, so that a seat can be told from another one (not a fixed text).
        data.uuid = player->uuid;
        data.CosmeticProfileData = cosmetics;
        data.serverId = std::to_string(player->id);
        players.push_back(std::move(data));
        BoardGame::Logic::UserSmallData user;
        user.uuid = player->uuid;
        user.username = std::to_string(row->logicalId);
        user.level = row->logicalId;
        users.push_back(std::move(user));
    }
    ingamePlayerData = std::move(players);
    usersSmallData = std::move(users);
    Debug::Log("usersSmallData Count = " + std::to_string(usersSmallData.size()));
    Debug::Log("ingamePlayerData Count = " + std::to_string(ingamePlayerData.size()));
    return true;
}

// Replaces the lobby list and then tells the listeners. Text that is not a list gives an empty
// list and the event still goes out, so old players do not linger. Entries that are not objects
// are skipped, and a missing or mistyped member takes a default. For example
// [{"id":7,"is_host":true},5] gives one player with id 7, host set, not ready and with empty
// texts.
void KovraMetaGameplayDataHolder::FillLobbyPlayerData(const std::string& rawData)
{
    auto parsed = GameServerCodec::Parse(rawData);
    std::vector<RoomPlayerInfo> list;
    if (!parsed || !parsed->is_array()) {
        Debug::LogError("[KovraMetaGameplayDataHolder]: lobby players are not a list");
    } else {
        for (const auto& e : *parsed) {
            if (!e.is_object()) continue;
            auto text = [&](const char* key) {
                return e.contains(key) && e[key].is_string() ? e[key].get<std::string>() : std::string();
            };
            auto flag = [&](const char* key) { return e.contains(key) && e[key].is_boolean() && e[key].get<bool>(); };
            RoomPlayerInfo info;
            info.id = e.contains("id") ? GameServerCodec::ReadInteger(e["id"]).value_or(0) : 0;
            info.uuid = text("uuid");
            info.playerName = text("player_name");
            info.avatarId = text("avatar_id");
            info.frameId = text("frame_id");
            info.plaqueId = text("plaque_id");
            info.isHost = flag("is_host");
            info.isPlayerReady = flag("is_ready");
            list.push_back(std::move(info));
        }
    }
    roomPlayersInfo = std::move(list);
    Debug::Log("roomPlayersInfo " + std::to_string(roomPlayersInfo.size()));
    Foundation::EventManager::PropagateIfRegistered(OnInLobbyPlayersUpdated{}, this);
}

KovraMetaGameplayPort::~KovraMetaGameplayPort()
{
    *alive_ = false;
    // DelayedMatchFound runs with this port as its owner and uses its members after each wait, so
    // it must stop here. alive_ is the last member declared and so the first destroyed: a callback
    // run while manager_ is being released already finds it expired.
    Platform::StopAllRoutines(this);
}

void KovraMetaGameplayPort::EndGameServerSession()
{
    if (manager_) {
        manager_->GetMatchmaker().KillMatchMakerSession();
        manager_->KillTheSession();
    }
    Foundation::ServiceLocator::UnRegister<NakamaMatchmaker>();
    Foundation::ServiceLocator::UnRegister<NakamaManager>();
    Foundation::ServiceLocator::UnRegister<NakamaMatchPresenceManager>();
    manager_.reset();
}

// An old manager is ended before a new one is registered. The new one gets its settings and
// credentials before it goes into the locator, so whoever finds it there finds it configured.
void KovraMetaGameplayPort::SetupANewGameplaySession(bool isFriendly)
{
    using namespace BoardGame::Logic;
    // The shorter teardown leaves the game-server client as it was: a new session replaces it,
    // or the locator would go on finding the old one before the new.
    if (manager_) {
        Debug::Log("[KovraMetaGameplayPort]: ending the previous game-server session");
        EndGameServerSession();
    }
    Foundation::ServiceLocator::Register(std::make_shared<GameManager>());
    Foundation::ServiceLocator::Register(std::make_shared<GameLogicDataManager>());
    // TerminateGameplaySession leaves this service registered while TerminateGameplayPhoton
    // removes it, so one may remain from the last session; it is then kept with its state.
    if (!Foundation::ServiceLocator::TryFind<GameUIDataManager>())
        Foundation::ServiceLocator::Register(std::make_shared<GameUIDataManager>());
    Foundation::ServiceLocator::Register(std::make_shared<CosmeticManager>());
    dataHolder_ = std::make_shared<KovraMetaGameplayDataHolder>();
    Foundation::ServiceLocator::Register(dataHolder_);
    Moderator_ServiceInstaller().Install();

    auto data = Data();
    NakamaClientSettings settings;
    if (data) {
        settings.scheme = data->GetFieldOfType<Fields::NakamaScheme>().value;
        settings.host = data->GetFieldOfType<Fields::NakamaIP>().value;
        settings.port = int(data->GetFieldOfType<Fields::NakamaPort>().value);
        settings.serverKey = data->GetFieldOfType<Fields::NakamaServerKey>().value;
    }
    if (settings.scheme.empty()) settings.scheme = "http";
    manager_ = std::make_shared<NakamaManager>(isFriendly);
    manager_->SetClientSettings(settings);
    if (data) manager_->SetCredentials({data->GetFieldOfType<Fields::UUID>().value});
    if (deviceIdProvider) manager_->deviceIdProvider = deviceIdProvider;
    Debug::Log("[KovraMetaGameplayPort]: From server ~ " + settings.host);
    Foundation::ServiceLocator::Register(manager_);
    SetupVoiceChat();
    Foundation::ServiceLocator::Register(std::make_shared<MicrophoneManager>());
    // TerminateGameplaySession returns early until this is set, so it comes after the last
    // registration.
    gameplaySessionIsSetuppedSuccessfully = true;
}

// Picks one voice provider from the data fields. Vivox wins when both are active; with neither
// active, or without a DataManager, no voice service is registered. Both branches register as
// VoiceChatServiceBase, so the teardown need not know which provider was chosen.
void KovraMetaGameplayPort::SetupVoiceChat()
{
    auto data = Data();
    if (!data) return;
    auto permission = microphonePermissionFactory ? microphonePermissionFactory()
                                                  : std::make_shared<StandInMicrophonePermission>();
    if (data->GetFieldOfType<Fields::VivoxActive>().value) {
        Debug::Log("[KovraMetaGameplayPort]: Setting Voice Chat To Vivox");
        auto client = vivoxClientFactory ? vivoxClientFactory() : std::make_shared<StandInVivoxClient>();
        auto service = std::make_shared<VivoxCoreService>(client, permission);
        using namespace std::chrono;
        // 9 days and 9 hours are 225 hours or 810000 seconds; the minutes and seconds add 540 and
        // 9, which gives 810549.
        const auto expiration = duration_cast<seconds>(hours(9 * 24 + 9) + minutes(9) + seconds(9));
        service->SetClientSettings(VivoxClientSettings(
            "id", data->GetFieldOfType<Fields::VivoxSecretKey>().value, data->GetFieldOfType<Fields::VivoxServerURI>().value,
            data->GetFieldOfType<Fields::VivoxDomain>().value, data->GetFieldOfType<Fields::VivoxIssuer>().value,
            VoiceChatUtilities::GenerateRandomUsernameForVoiceChat(), expiration));
        Foundation::ServiceLocator::Register(std::static_pointer_cast<VoiceChatServiceBase>(service));
    } else if (data->GetFieldOfType<Fields::PhotonVoiceActive>().value) {
        Debug::Log("[KovraMetaGameplayPort]: Setting Voice Chat To Photon Voice");
        auto factory = photonClientFactory;
        if (!factory) factory = [] { return std::make_shared<StandInPhotonVoiceClient>(); };
        auto service = std::make_shared<PhotonVoiceCoreService>(factory, permission);
        service->SetServerSettings({data->GetFieldOfType<Fields::PhotonVoiceUrl>().value,
                                    int(data->GetFieldOfType<Fields::PhotonVoicePort>().value)});
        Foundation::ServiceLocator::Register(std::static_pointer_cast<VoiceChatServiceBase>(service));
    }
}

// Forgets the match in three places: two DataManager fields and the stored key. Without a
// DataManager it returns before touching any of them, the key included.
void KovraMetaGameplayPort::WipeMatchIds()
{
    auto data = Data();
    if (!data) return;
    auto& friendly = data->GetFieldOfType<Fields::LastFriendlyMatchID>();
    if (!friendly.value.empty()) {
        Debug::Log("Last friendly match id " + friendly.value);
        data->SetValueForFieldOfType<Fields::LastFriendlyMatchID>(std::string());
    }
    auto& last = data->GetFieldOfType<Fields::LastMatchID>();
    if (!last.value.empty()) {
        Debug::Log("LastMatchID " + last.value);
        data->SetValueForFieldOfType<Fields::LastMatchID>(std::string());
    }
    NakamaServicesUtility_PrefsKeyManager::Remove_LastOngoingMatchId();
}

// Full teardown, which needs a finished setup; a second call stops at the flag, cleared last.
// GameUIDataManager stays registered for the next setup. Without mustWipeMatchId the cached ids
// survive, and DoesUserHaveOngoingMatchIdCached can still report the match.
void KovraMetaGameplayPort::TerminateGameplaySession(bool mustWipeMatchId)
{
    using namespace BoardGame::Logic;
    Debug::Log("[KovraMetaGameplayPort]: Terminating gameplay session");
    if (!gameplaySessionIsSetuppedSuccessfully) {
        Debug::Log("[KovraMetaGameplayPort]: Terminating gameplay session before it was setup completely...");
        return;
    }
    if (mustWipeMatchId) WipeMatchIds();
    Foundation::ServiceLocator::UnRegister<GameManager>();
    Foundation::ServiceLocator::UnRegister<GameLogicDataManager>();
    Foundation::ServiceLocator::UnRegister<CosmeticManager>();
    Foundation::ServiceLocator::UnRegister<MicrophoneManager>();
    EndGameServerSession();
    // A session without a voice provider has no voice service: nothing to end.
    if (auto voice = std::dynamic_pointer_cast<VoiceChatServiceBase>(Foundation::ServiceLocator::TryFind<IVoiceChatService>())) voice->KillSession();
    Foundation::ServiceLocator::UnRegister<IVoiceChatService>();
    Foundation::ServiceLocator::UnRegister<KovraMetaGameplayDataHolder>();
    Foundation::ServiceLocator::UnRegister<Moderator>();
    // The port holds its own reference beside the locator's, so unregistering alone would keep the
    // old player data alive.
    dataHolder_.reset();
    gameplaySessionIsSetuppedSuccessfully = false;
}

// Works without checking the setup flag, and keeps manager_, dataHolder_ and that flag. GetMatchId
// therefore still answers, and a later TerminateGameplaySession can end the game-server session.
// With mustWipeMatchId just the friendly id is cleared: LastMatchID and the stored key stay.
void KovraMetaGameplayPort::TerminateGameplayPhoton(bool mustWipeMatchId)
{
    using namespace BoardGame::Logic;
    if (mustWipeMatchId)
        if (auto data = Data()) data->SetValueForFieldOfType<Fields::LastFriendlyMatchID>(std::string());
    Foundation::ServiceLocator::UnRegister<GameManager>();
    Foundation::ServiceLocator::UnRegister<GameLogicDataManager>();
    Foundation::ServiceLocator::UnRegister<GameUIDataManager>();
    Foundation::ServiceLocator::UnRegister<CosmeticManager>();
    Foundation::ServiceLocator::UnRegister<MicrophoneManager>();
    Foundation::ServiceLocator::UnRegister<KovraMetaGameplayDataHolder>();
    Foundation::ServiceLocator::UnRegister<Moderator>();
    if (auto voice = std::dynamic_pointer_cast<VoiceChatServiceBase>(Foundation::ServiceLocator::TryFind<IVoiceChatService>())) voice->KillSession();
    Foundation::ServiceLocator::UnRegister<IVoiceChatService>();
}

// Reads the fields at the moment of the call, which for a search is after the prerequisites are
// met. Without a DataManager it returns default settings, with the minimum version not filled in;
// without matchTypeSeats both lobby sizes are 0.
MatchSettings KovraMetaGameplayPort::BuildMatchSettings() const
{
    MatchSettings settings;
    auto data = Data();
    if (!data) return settings;
    const int typeId = int(data->GetFieldOfType<Fields::MatchTypeID>().value);
    MatchTypeSeats seats = matchTypeSeats ? matchTypeSeats(typeId) : MatchTypeSeats{};
    settings.minLobbySize = seats.minPlayer;
    settings.maxLobbySize = seats.maxPlayer;
    settings.minVersion = minMatchmakingVersion;
    settings.queryString = data->GetFieldOfType<Fields::ThisMatchStringQuery>().value;
    settings.isPlayerOverAge = data->GetFieldOfType<Fields::AgeClassificationCode>().value == 2;
    // The two win counts are added and the limit is inclusive: 3 and 4 wins with a minimum of 7
    // count as experienced, 3 and 3 do not.
    settings.isPlayerExperienced = data->GetFieldOfType<Fields::PlayerWinsAsLiberal>().value +
                                       data->GetFieldOfType<Fields::PlayerWinsAsFascist>().value >=
                                   data->GetFieldOfType<Fields::MinMatchCountForExperienceForMatchmaking>().value;
    settings.isAgeApplied = data->GetFieldOfType<Fields::IsAgeAppliedForMatchmaking>().value;
    settings.isExperienceApplied = data->GetFieldOfType<Fields::IsExperienceAppliedForMatchmaking>().value;
    return settings;
}

// Once the prerequisites are met the matchmaker is asked, and its success starts
// DelayedMatchFound, which reports the match id. The callbacks are kept in members, so a second
// request replaces those of the first. Without a session neither callback runs.
void KovraMetaGameplayPort::RequestToFindMatch(std::function<void(const std::string&)> matchFoundSuccessfully,
                                               std::function<void()> backButtonDisable)
{
    matchFoundSuccessfullyCallback = std::move(matchFoundSuccessfully);
    backButtonDisableCallback = std::move(backButtonDisable);
    if (!manager_) {
        Debug::LogError("[KovraMetaGameplayPort]: no gameplay session to find a match in");
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // Read before the search starts, so a room record that arrives ahead of the success callback
    // or during the delay still counts as new.
    const int roomDataBefore = manager_->RoomDataReceived();
    manager_->GetMatchmaker().RegisterCallbackForMatchMakeSuccess([this, alive, roomDataBefore] {
        if (alive.expired()) return;
        if (backButtonDisableCallback) backButtonDisableCallback();
        Platform::StartRoutine(this, DelayedMatchFound(alive, roomDataBefore));
    });
    manager_->HandleNakamaActivityPrequesites([this, alive] {
        // The alive test must come first, because manager_ is a member of a port that may be gone.
        // manager_ itself is null if the session was ended in the meantime.
        if (alive.expired() || !manager_) return;
        if (!Foundation::Utility::IsServerTimeKnown()) SyncClientServerTime();
        manager_->GetMatchmaker().RequestToFindAMatch(BuildMatchSettings());
    });
}

// alive is taken by value, so the coroutine keeps its own copy across the waits. The port may be
// destroyed or the session ended during a wait, hence the same test after each co_await. With the
// default values the wait is 6 seconds at least and about 66 at most: 240 polls of 0.25 seconds
// after the delay. Running out of time gives a warning, and the found callback is still called.
Platform::Routine KovraMetaGameplayPort::DelayedMatchFound(std::weak_ptr<bool> alive, int roomDataBefore)
{
    co_await Platform::WaitForSeconds(matchFoundDelaySeconds);
    if (alive.expired() || !manager_) co_return;
    // The room record follows the main server's registration, which may take longer than the
    // delay: without it the match would be given up as if the server had failed.
    for (double waited = 0; manager_->RoomDataReceived() == roomDataBefore && waited < roomDataWaitSeconds;) {
        co_await Platform::WaitForSeconds(0.25);
        if (alive.expired() || !manager_) co_return;
        waited += 0.25;
    }
    if (manager_->RoomDataReceived() == roomDataBefore)
        Debug::LogWarning("[KovraMetaGameplayPort]: no room record arrived after the match was made");
    // The caller gets the id without the node suffix, while GetMatchId returns it as the
    // matchmaker gives it.
    if (matchFoundSuccessfullyCallback) matchFoundSuccessfullyCallback(StripNodeSuffix(manager_->GetMatchmaker().GetMatchID()));
}

// Without a session it returns and doneAction is not called. doneAction does not depend on the
// outcome of the clock sync, so the server time may still be unknown when it runs.
void KovraMetaGameplayPort::RequestToConnectToNakama(std::function<void()> doneAction)
{
    if (!manager_) return;
    std::weak_ptr<bool> alive = alive_;
    manager_->HandleNakamaActivityPrequesites([this, alive, doneAction] {
        if (alive.expired()) return;
        if (!Foundation::Utility::IsServerTimeKnown()) SyncClientServerTime();
        if (doneAction) doneAction();
    });
}

std::string KovraMetaGameplayPort::GetMatchId() const { return manager_ ? manager_->GetMatchmaker().GetMatchID() : ""; }

// Looks at LastMatchID alone; a cached friendly match id does not count.
bool KovraMetaGameplayPort::DoesUserHaveOngoingMatchIdCached() const
{
    auto data = Data();
    return data && !data->GetFieldOfType<Fields::LastMatchID>().value.empty();
}

// After the start it can fail in two ways: the prerequisites are not met, or the join is refused.
// Both stop the loading overlay and report false; on success the overlay is not stopped here.
void KovraMetaGameplayPort::RejoinPreviousMatch(const std::string& matchID, std::function<void(bool)> onRejoinComplete)
{
    if (!manager_) {
        if (onRejoinComplete) onRejoinComplete(false);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    manager_->HandleNakamaActivityPrequesites(
        [this, alive, matchID, onRejoinComplete] {
            if (alive.expired() || !manager_) return;
            if (!Foundation::Utility::IsServerTimeKnown()) SyncClientServerTime();
            Debug::Log("[ RejoinPreviousMatch ] :" + matchID);
            manager_->GetMatchmaker().JoinMatchOfID(matchID, [this, alive, onRejoinComplete](bool success, bool mustWipe) {
                if (alive.expired()) return;
                // Without mustWipe the ids stay cached, so the same match can be tried again.
                if (!success && mustWipe) WipeMatchIds();
                if (!success) StopLoadingOverlay();
                // The caller hears of a failure too, so that it leaves the waiting state.
                if (onRejoinComplete) onRejoinComplete(success);
            });
        },
        [onRejoinComplete](const std::string&) {
            // Uses no member of the port, so it needs no alive test.
            StopLoadingOverlay();
            if (onRejoinComplete) onRejoinComplete(false);
        });
}

// Returns false before setup and after the full teardown. The rejoin flag is set first and keeps
// its new value even when filling the player data fails.
bool KovraMetaGameplayPort::MakeThePlayersPresentationDataReadyForGameplay(const std::vector<RoomPlayerData>& playersData,
                                                                          bool isRejoining)
{
    Debug::Log("MakeThePlayersPresentationDataReadyForGameplay");
    if (!dataHolder_ || !manager_) return false;
    dataHolder_->SetIfUserIsRejoining(isRejoining);
    return dataHolder_->FillIngamePlayerData(playersData, manager_->GetPresenceManager());
}

void KovraMetaGameplayPort::MakeThePlayersPresentationDataInLobby(const std::string& rawData)
{
    if (dataHolder_) dataHolder_->FillLobbyPlayerData(rawData);
}

void KovraMetaGameplayPort::OnMatchJoinFailureFromMiddleware()
{
    Debug::Log("[KovraMetaGameplayPort]: Couldn't collect players data from the server");
}

// Square brackets are removed first, so a list around the object does not matter:
// [{"raw_time":1700}] is read as an object and gives 1700. A reply that is no object gives
// nullopt, while an object without raw_time gives 0.
std::optional<int64_t> KovraMetaGameplayPort::ParseServerTime(const std::string& reply)
{
    std::string text;
    for (char c : reply)
        if (c != '[' && c != ']') text += c;
    auto parsed = GameServerCodec::Parse(text);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    if (!parsed->contains("raw_time")) return 0;
    return GameServerCodec::ReadInteger((*parsed)["raw_time"]);
}

void KovraMetaGameplayPort::SyncClientServerTime(std::function<void(bool)> done)
{
    if (!manager_) {
        if (done) done(false);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    manager_->GetCurrentUTCTimeFromServer([alive, done](Platform::Result<std::string> result) {
        // Once the port is gone, done is not called at all, with neither true nor false.
        if (alive.expired()) return;
        std::optional<int64_t> time;
        if (result.IsOk()) time = ParseServerTime(result.Value());
        // Covers both a failed request and a reply that cannot be read; the server time then stays
        // as it was.
        if (!time) {
            Debug::LogError("[KovraMetaGameplayPort]: no server time: " + (result.IsOk() ? result.Value() : result.Error()));
            if (done) done(false);
            return;
        }
        Foundation::Utility::SetServerTime(*time);
        if (done) done(true);
    });
}

}  // namespace EssentialServices::Network
