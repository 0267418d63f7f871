#pragma once
// The online match's bootstrap: one agent for this player, built from the game server's
// presence table. A new player says it is ready (142) and starts on the server's 143; a
// rejoining player rebuilds the match from the stored command history, says so (198) and
// runs it on the server's 199. The local player's seat plays through the bot ports, or through
// the match screen when asked before Setup.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "match/engine/IVoiceChatService.h"
#include "match/ports/SeatPorts.h"
#include "match/screen/ports/ScreenSeatPorts.h"
#include "match/rules/RulesAssets.h"
#include "net/AIGamePlayManager.h"

namespace EssentialServices::Network {

class NakamaManager;
class KovraMetaGameplayDataHolder;
class KovraGameplayEventHandler;

class GamePlayManager : public BaseGamePlayManager {
public:
    GamePlayManager(const BoardGame::Logic::RulesAssets& assets, BoardGame::Logic::MatchRuleSet ruleSet,
                    std::shared_ptr<NakamaManager> manager, std::shared_ptr<KovraMetaGameplayDataHolder> dataHolder);
    ~GamePlayManager() override;
    GamePlayManager(const GamePlayManager&) = delete;
    GamePlayManager& operator=(const GamePlayManager&) = delete;

    void Setup() override;
    void InitializeAgent() override;
    void InitializeGameScene(BoardGame::Logic::MultipleAgentGameplayController& agents) override;
    Platform::Routine HandleCommands(BoardGame::Logic::SingleAgentGameplayController& agent) override;

    // The application goes to the background: the session ends, the match id is kept.
    void OnApplicationPause();

    // Asked to go back to the meta scene (the scene controller's part); mustWipeMatchId.
    std::function<void(bool mustWipeMatchId)> changeToMetaScene;
    // Builds this player's ports; bots unless set before Setup.
    BoardGame::Kovra::Port::SeatPortsFactory portsFactory = BoardGame::Kovra::Port::BotPortsFactory();
    // Every command this agent executes (player messages too).
    std::function<void(const BoardGame::Command::ICommand&)> onCommand;
    // Before Setup: this player's seat is played through the match screen (the screen set up
    // for the rule set and seat count, its three ports, the button sounds); nobody else is a
    // bot here, every other seat is another client.
    void UseScreenForLocalSeat(uint64_t visualSeed);
    // The local seat's screen ports, or null without a screen (or before the scene is built).
    BoardGame::Kovra::Port::ScreenSeatPorts* LocalScreen() const { return localScreen_; }
    // Called once the seat's ports are attached (the screen, when asked for, exists).
    std::function<void()> onSceneBuilt;
    // The match type's veto setting, set before Setup (every player of a type has the same).
    bool vetoEnabled = true;

    BoardGame::Logic::SingleAgentGameplayController* Agent() const;
    BoardGame::Logic::GameModel* Model() const;
    bool IsHost() const;
    // The match ran its finish step here (the host's, or the finish command on a client).
    bool IsMatchOver() const;
    // The rejoin set-up ran (no 142 was sent).
    bool IsRejoining() const { return rejoining_; }
    bool SentReady() const { return sentReady_; }
    int Sent198() const { return sent198_; }

private:
    void ChangeToMetaSceneAndVipeMatchId(bool state);
    void PauseTimers();
    void AttachRuleSet(BoardGame::Logic::GameModel& model);
    void NewPlayerSetup();
    void RejoinSetup();
    void FirstCommandStep();
    Platform::Routine WaitABit();

    const BoardGame::Logic::RulesAssets& assets_;
    BoardGame::Logic::MatchRuleSet ruleSet_;
    std::shared_ptr<NakamaManager> manager_;
    std::shared_ptr<KovraMetaGameplayDataHolder> dataHolder_;
    std::shared_ptr<BoardGame::Logic::GameConfig> config_;
    std::shared_ptr<BoardGame::Logic::GameLogicDataManager> logicData_;
    std::unique_ptr<BoardGame::Kovra::Port::ISeatPorts> ports_;
    // Kept while the match's flow points at it.
    std::shared_ptr<IVoiceChatService> voice_;
    bool screenForLocalSeat_ = false;
    uint64_t visualSeed_ = 0;
    BoardGame::Kovra::Port::ScreenSeatPorts* localScreen_ = nullptr;
    std::shared_ptr<KovraGameplayEventHandler> buttonSounds_;
    bool rejoining_ = false;
    bool sentReady_ = false;
    bool sceneBuilt_ = false;
    bool leaving_ = false;
    int sent198_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace EssentialServices::Network
