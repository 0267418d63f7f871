#pragma once
// The speaking-turn queue of the policy-card conversations: each player's budget of turns and
// seconds, and the reservation order. One instance per agent, found by its AgentId.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ConfigurationManager.h"
#include "foundation/ServiceLocator.h"
#include "match/engine/GameModel.h"
#include "match/engine/PolicyStateModels.h"
#include "match/rules/PolicyCardGameData.h"

namespace BoardGame::Logic {

class IGameStateDataManager;

struct PlayerVoiceData {
    std::string playerId;  // the player's id as decimal text
    virtual ~PlayerVoiceData() = default;
};

struct QueueBaseVoiceChatPlayerData : PlayerVoiceData, JsonFieldRecord<QueueBaseVoiceChatPlayerData> {
    int spokenTimeCount = 0;      // turns left
    float spokenTimeAmount = 0;   // seconds left
    uint32_t startTimeEpoch = 0;  // server-clock seconds at the start of the current turn

    bool operator==(const QueueBaseVoiceChatPlayerData& o) const
    {
        return playerId == o.playerId && spokenTimeCount == o.spokenTimeCount &&
               spokenTimeAmount == o.spokenTimeAmount && startTimeEpoch == o.startTimeEpoch;
    }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("playerId", s.playerId);
        v("spokenTimeCount", s.spokenTimeCount);
        v("spokenTimeAmount", s.spokenTimeAmount);
        v("startTimeEpoch", s.startTimeEpoch);
    }
};

class PlayersVoiceModel : public GameStateRecord<PlayersVoiceModel> {
public:
    std::map<std::string, QueueBaseVoiceChatPlayerData> PlayersIdToVoiceDataMapping;
    std::vector<std::string> PlayersPriority;  // the reservation queue, head first
    std::string GetId() const override { return "PsVCM"; }
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("PlayersIdToVoiceDataMapping", s.PlayersIdToVoiceDataMapping);
        v("PlayersPriority", s.PlayersPriority);
    }
};

class IVoiceChatPriorityProviderService {
public:
    virtual ~IVoiceChatPriorityProviderService() = default;
    virtual int AgentId() const = 0;
    virtual void SetAgentId(int agentId) = 0;
    virtual void SetUpVoiceChatPriorityProvider(const std::vector<int>& playerIds) = 0;
    virtual const QueueBaseVoiceChatPlayerData* GetNextPlayerTurn() const = 0;
    virtual const QueueBaseVoiceChatPlayerData* GetPlayerVoiceData(int playerId) const = 0;
    virtual bool RegisterPlayer(int playerId) = 0;
    virtual bool UnRegisterPlayer(int playerId) = 0;
    virtual bool IsPlayerValidToRegister(int playerId) const = 0;
    virtual bool IsPlayerReserveTurn(int playerId) const = 0;
    virtual void SetPlayerVoiceData(const std::string& rawPlayerVoiceData) = 0;
    virtual void RechargeSpeechTime(int playerId) = 0;
    virtual void StartTurn(int playerId) = 0;
    virtual void FinishTurn(int playerId) = 0;
    virtual void Reset() = 0;
};

class QueueBaseVoiceChatPriorityProviderService : public IVoiceChatPriorityProviderService,
                                                  public IVoicePriorityProvider,
                                                  public Foundation::IService {
public:
    // Configured through the configuration manager when one is given (its VoiceChatTimeConfigurer
    // hands over the time budget); the model is registered with the state manager when one is
    // given.
    explicit QueueBaseVoiceChatPriorityProviderService(int agentId, IGameStateDataManager* stateManager = nullptr,
                                                       Foundation::ConfigurationManager* configurationManager = nullptr);
    ~QueueBaseVoiceChatPriorityProviderService() override;
    QueueBaseVoiceChatPriorityProviderService(const QueueBaseVoiceChatPriorityProviderService&) = delete;
    QueueBaseVoiceChatPriorityProviderService& operator=(const QueueBaseVoiceChatPriorityProviderService&) = delete;

    int AgentId() const override { return _agentId; }
    void SetAgentId(int agentId) override { _agentId = agentId; }
    void SetConfig(const VoiceChatTimeConfig& config) { _timeconfig = config; }
    const VoiceChatTimeConfig& GetConfig() const { return _timeconfig; }

    void SetUpVoiceChatPriorityProvider(const std::vector<int>& playerIds) override;
    const QueueBaseVoiceChatPlayerData* GetNextPlayerTurn() const override;
    const QueueBaseVoiceChatPlayerData* GetPlayerVoiceData(int playerId) const override;
    bool RegisterPlayer(int playerId) override;
    bool UnRegisterPlayer(int playerId) override;
    bool IsPlayerValidToRegister(int playerId) const override;
    bool IsPlayerReserveTurn(int playerId) const override;
    void SetPlayerVoiceData(const std::string& rawPlayerVoiceData) override;
    // The same for a record already parsed (a command carries its voice records parsed).
    void SetParsedPlayerVoiceData(const Foundation::Json& playerVoiceData);
    void RechargeSpeechTime(int playerId) override;
    void StartTurn(int playerId) override;
    void FinishTurn(int playerId) override;
    void Reset() override;

    bool IsAnyValidPlayerToRegister() const;
    bool IsAnyPlayerRemain() const { return !_model.PlayersPriority.empty(); }
    // The head of the queue as a seat id; none (logged) for an empty queue or an entry that is
    // not a 16-bit id.
    std::optional<int> GetNextPlayerTurnId() const;

    // Every record, in id order, for the activate-voice and game-data payloads.
    std::vector<QueueBaseVoiceChatPlayerData> GetAllPlayersVoiceData() const;
    PlayersVoiceModel& GetModel() { return _model; }
    const PlayersVoiceModel& GetModel() const { return _model; }

    // Whole seconds on the server clock, as an unsigned 32-bit number.
    static uint32_t ServerClockSeconds();
    // A player id from its text: the whole text must be a decimal 16-bit integer; otherwise none
    // (logged).
    static std::optional<int> ParsePlayerId(const std::string& text);

private:
    void ApplyPlayerVoiceData(const Foundation::Json& playerVoiceData, size_t textBytes);
    QueueBaseVoiceChatPlayerData NewRecord(const std::string& id) const;
    QueueBaseVoiceChatPlayerData* Find(int playerId);
    const QueueBaseVoiceChatPlayerData* Find(int playerId) const;
    QueueBaseVoiceChatPlayerData* Lookup(int playerId);

    PlayersVoiceModel _model;
    VoiceChatTimeConfig _timeconfig;
    int _agentId = 0;
    IGameStateDataManager* stateManager_ = nullptr;
};

// Gives each new speaking-turn service the time budget, with the extra seconds of the in-match
// item consumer.
class VoiceChatTimeConfigurer : public Foundation::ScriptableConfigurationFor<QueueBaseVoiceChatPriorityProviderService> {
public:
    VoiceChatTimeConfig timeConfig;
    std::shared_ptr<IInGameItemConsumer> itemConsumer = std::make_shared<OfflineInGameItemConsumer>();

    void Configure(QueueBaseVoiceChatPriorityProviderService& service) override;
};

// Creates an agent's speaking-turn service and registers it in the service locator.
class VoiceChatTimeServiceInstaller {
public:
    explicit VoiceChatTimeServiceInstaller(Foundation::ConfigurationManager& configurationManager);
    std::shared_ptr<QueueBaseVoiceChatPriorityProviderService> Install(int agentId,
                                                                       IGameStateDataManager* stateManager = nullptr);

private:
    Foundation::ConfigurationManager& configurationManager_;
    VoiceChatTimeConfig _config;
};

}  // namespace BoardGame::Logic
