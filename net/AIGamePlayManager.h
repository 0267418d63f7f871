#pragma once
// The offline match against bots: every seat is an agent on the in-process offline message
// bus, agent 0 hosts, and every seat plays through the bot ports (the person's seat gets the
// screen ports once the match screen exists). It registers the services the match calls by
// itself, since the meta game's start-up has not run, removes them again when it is destroyed,
// and touches no network.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/engine/GameplayControllers.h"
#include "match/engine/IMessageTransferer.h"
#include "match/ports/SeatPorts.h"
#include "match/screen/ports/ScreenSeatPorts.h"
#include "match/rules/RulesAssets.h"
#include "platform/core/Routine.h"

namespace BoardGame::Logic {
class GameLogicDataManager;
}  // namespace BoardGame::Logic
namespace Foundation {
class DataManager;
}

namespace EssentialServices::Network {

class KovraGameplayEventHandler;

// What every gameplay bootstrap shares.
class BaseGamePlayManager {
public:
    virtual ~BaseGamePlayManager() = default;

    // Frame rate, background running, no multi-touch, no sleep: recorded for the engine.
    virtual void InitializeApplicationSettings();
    virtual void Setup() = 0;
    virtual void InitializeAgent() = 0;
    virtual void InitializeGameScene(BoardGame::Logic::MultipleAgentGameplayController& agents) = 0;
    // The per-frame routine of one agent; it ends every routine once the match is finished.
    virtual Platform::Routine HandleCommands(BoardGame::Logic::SingleAgentGameplayController& agent) = 0;

    std::unique_ptr<BoardGame::Logic::MultipleAgentGameplayController> multipleAgent;
    bool IsGameFinished = false;
    int playersCount = 0;

    int targetFrameRate = 0;
    bool runInBackground = false;
    bool multiTouchEnabled = true;
    bool neverSleep = false;
};

// Keeps what the host sends outside the match channel (the statistics record, 6969).
class RecordingMessageTransferer : public IMessageTransferer {
public:
    struct Sent {
        int opCode;
        std::string text;
    };
    std::vector<Sent> sent;
    MatchType GetMatchType() const override { return {}; }
    void SendToLogicalIds(int opCode, const std::string& message, const std::optional<std::vector<int>>&) override
    {
        sent.push_back({opCode, message});
    }
    void DispatchReceivedMessage(int, const std::string&, int) override {}
    void AddMessageListener(MessageListener) override {}
    void SetAckCallBack(std::function<void(int)>) override {}
};

class AIGamePlayManager : public BaseGamePlayManager {
public:
    // `assets`: the loaded configuration assets (the scene's configuration manager).
    AIGamePlayManager(const BoardGame::Logic::RulesAssets& assets, BoardGame::Logic::MatchRuleSet ruleSet,
                      int aiPlayerCount);
    ~AIGamePlayManager() override;
    AIGamePlayManager(const AIGamePlayManager&) = delete;
    AIGamePlayManager& operator=(const AIGamePlayManager&) = delete;

    // The seat counts the rule set's role sets serve.
    static std::vector<int> SupportedPlayerCounts(const BoardGame::Logic::RulesAssets& assets,
                                                  BoardGame::Logic::MatchRuleSet ruleSet);

    void Setup() override;
    // Instead of Setup: one passive client agent (seat `seat`) that runs a stored history of
    // the host's commands. It answers no prompt to anyone and sends no statistics.
    void SetupReplay(const std::vector<std::string>& history, int seat);
    void InitializeAgent() override;
    void InitializeGameScene(BoardGame::Logic::MultipleAgentGameplayController& agents) override;
    Platform::Routine HandleCommands(BoardGame::Logic::SingleAgentGameplayController& agent) override;

    // Builds each seat's ports; bots at every seat unless set before Setup. Seat 0 is the
    // person's.
    BoardGame::Kovra::Port::SeatPortsFactory portsFactory = BoardGame::Kovra::Port::BotPortsFactory();
    // Before Setup: seat 0 is played through the match screen (the loading overlay until its
    // router decodes a command, the screen set up for the rule set and seat count, the three
    // screen ports, the button-sound handler); the other seats stay bots.
    void UseScreenForLocalSeat(uint64_t visualSeed);
    // The person at seat 0 left through the screen's leave button: offline the person's agent
    // hosts, so leaving ends the match.
    bool PersonLeft() const { return personLeft_; }
    // Seat 0's screen ports, or null without a screen.
    BoardGame::Kovra::Port::ScreenSeatPorts* LocalScreen() const { return localScreen_; }

    // Called with each command agent 0 executes (the host's numbering, player messages too).
    std::function<void(const BoardGame::Command::ICommand&)> onHostCommand;
    // Called with each command any agent executes (the replaying one too), with its seat and
    // model; set before Setup.
    std::function<void(int seat, BoardGame::Logic::GameModel&, const BoardGame::Command::ICommand&)> onAgentCommand;

    // Agent 0's model, or the replaying agent's.
    BoardGame::Logic::GameModel& HostModel() const;
    // The match has run its finish step (for a replay: the finish command was executed).
    bool IsFinished() const;
    // What the replaying agent would have sent, by opcode: its network drops everything.
    std::map<int, int> DroppedReplayMessages() const;
    BoardGame::Logic::MatchRuleSet RuleSet() const { return ruleSet_; }
    // The statistics record the host sent, empty before the end.
    std::string StatsRecord() const;
    // How many agents sent a statistics record (the host, once; a replay none).
    int StatsSent() const;
    // How many per-frame routines still run (all stop in the frame the match finishes).
    int RunningRoutines() const;
    // The match's own data manager, on the player's stores (null before set-up).
    const std::shared_ptr<Foundation::DataManager>& Data() const { return data_; }

    BoardGame::Logic::GameLogicDataConfigurer* _gameLogicDataConfigurer = nullptr;
    int aiPlayerCount = 0;

private:
    void RegisterServices();
    // Registers a service of the match; the bootstrap removes it again when it is destroyed.
    template <typename T>
    void RegisterOwn(std::shared_ptr<T> service);
    void ObserveCommands(int seat, BoardGame::Logic::GameModel& model);
    void BuildTable();
    void AttachRuleSet(BoardGame::Logic::GameModel& model, int seat);
    void AttachPorts(BoardGame::Logic::SingleAgentGameplayController& agent);
    void StopAllRoutines();
    // Every agent's model, the replaying one's too.
    std::vector<BoardGame::Logic::GameModel*> Models() const;

    std::vector<BoardGame::Logic::PlayerData> players_;
    std::vector<BoardGame::Logic::UserSmallData> users_;
    std::unique_ptr<BoardGame::Logic::SingleAgentGameplayController> replayAgent_;
    MatchStateNetworkModel* replayNetwork_ = nullptr;

    const BoardGame::Logic::RulesAssets& assets_;
    BoardGame::Logic::MatchRuleSet ruleSet_;
    std::shared_ptr<BoardGame::Logic::GameConfig> config_;
    std::shared_ptr<BoardGame::Logic::GameLogicDataManager> logicData_;
    struct SeatPorts {
        BoardGame::Logic::SingleAgentGameplayController* agent;
        std::unique_ptr<BoardGame::Kovra::Port::ISeatPorts> ports;
    };
    std::vector<SeatPorts> ports_;
    bool screenForLocalSeat_ = false;
    bool personLeft_ = false;
    uint64_t visualSeed_ = 0;
    BoardGame::Kovra::Port::ScreenSeatPorts* localScreen_ = nullptr;
    std::shared_ptr<KovraGameplayEventHandler> buttonSounds_;
    std::vector<RecordingMessageTransferer> results_;
    std::vector<Platform::Routine> routines_;
    std::shared_ptr<Foundation::DataManager> data_;
    std::vector<std::function<void()>> unregister_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace EssentialServices::Network
