#pragma once
// A whole policy-card match in one process: the host and bot agents on the offline message
// bus, seeded, on the simulated clock. After every command each agent's exported state is
// kept by command number and compared with the host's.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "match/commands/policy/PolicyCardFlow.h"
#include "match/commands/policy/PolicyCardMatch.h"
#include "match/engine/GameplayControllers.h"
#include "match/ports/BotPorts.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/core/UtcClock.h"
#include "tests/sim/PolicyAssets.h"

namespace PolicySim {

using namespace BoardGame;

// Bots that never answer: every choice is left to the host's time-out.
class SilentCommonPort : public Kovra::Port::AICommonPort {
public:
    using AICommonPort::AICommonPort;
    void WaitForElectChancellor(int, int, DateTime, Kovra::Port::BoolAction, Kovra::Port::Action finish, bool,
                                bool) override
    {
        if (finish) finish();
    }
    void WaitForPresidentDiscardCard(DateTime, bool, const Logic::PolicySelection&,
                                     Kovra::Port::PolicySelectionAction) override {}
    void WaitForChancellorEnactPolicy(const Logic::PolicySelection&, DateTime, bool,
                                      Kovra::Port::PolicySelectionAction) override {}
    void WaitForPresidentVetoDecision(bool, DateTime, Kovra::Port::PolicySelectionAction) override {}
    void WaitForPresidentDeclaresPlayerPartyType(const Kovra::Port::WaitForPresidentDeclaresPlayerPartyTypeUiData&,
                                                 Kovra::Port::PartyTypeAction) override {}
    void StartConversation(const Kovra::Port::StartConversationUiData&) override {}
};

class SilentSelectionPort : public Kovra::Port::AIPlayerSelectionPort {
public:
    using AIPlayerSelectionPort::AIPlayerSelectionPort;
    void WaitForChancellorCandidate(DateTime, int, bool, int, const std::vector<int>&, Kovra::Port::IntAction) override {}
    void WaitForExecuteSelect(const Kovra::Port::ExecutePlayerData&, Kovra::Port::IntAction) override {}
    void WaitForInspectSelect(const Kovra::Port::WaitForSelectPlayerForInspectUiData&,
                              Kovra::Port::InspectAnswerAction) override {}
    void WaitForSpecialElectionSelect(const Kovra::Port::WaitForSpecialElectionUiData&,
                                      Kovra::Port::IntAction) override {}
    void WaitForChangeChancellorCandidate(const Kovra::Port::WaitForChangeChancellorCandidateUiData&,
                                          Kovra::Port::IntAction) override {}
};

// Bots that vote no half the time (failed elections, chaos) and, as chancellor, ask for the
// veto whenever it is offered; the president confirms or declines at random.
class ContraryCommonPort : public Kovra::Port::AICommonPort {
public:
    using AICommonPort::AICommonPort;
    void WaitForElectChancellor(int, int, DateTime sendTime, Kovra::Port::BoolAction vote, Kovra::Port::Action finish,
                                bool canVote, bool) override
    {
        StartHostTimer(sendTime, Timers().InitialVote());
        if (canVote && vote) vote(Draw() < 0.5f);
        if (finish) finish();
    }
    void WaitForChancellorEnactPolicy(const Logic::PolicySelection& selection, DateTime sendTime, bool canSelect,
                                      Kovra::Port::PolicySelectionAction done) override
    {
        StartHostTimer(sendTime, Timers().WaitChancellorPassLaw());
        if (!canSelect || !done) return;
        Logic::PolicySelection answer(selection.allCards, {}, {});
        for (size_t i = 0; i < selection.allCards.size(); ++i)
            (i == 0 ? answer.selectedCards : answer.discardedCards).push_back(selection.allCards[i]);
        answer.vetoInfo.isAbilityActive = selection.vetoInfo.isAbilityActive;
        if (selection.vetoInfo.isAbilityActive && selection.vetoInfo.state == Logic::VetoState::None)
            answer.vetoInfo.state = Logic::VetoState::Requested;
        done(answer);
    }
    void WaitForPresidentVetoDecision(bool authorized, DateTime sendTime, Kovra::Port::PolicySelectionAction done) override
    {
        StartHostTimer(sendTime, Timers().WaitForPresidentDeclineOrConfirmVeto());
        if (!authorized || !done) return;
        Logic::PolicySelection answer;
        answer.vetoInfo.isAbilityActive = true;
        answer.vetoInfo.state = Draw() < 0.5f ? Logic::VetoState::Confirmed : Logic::VetoState::Declined;
        done(answer);
    }
};

// Attached through the seam without the bot's anytime abilities.
struct ContraryPorts : Kovra::Port::ISeatPorts {
    explicit ContraryPorts(const Logic::AIBehaviorRepository* repository, Logic::TimersConfig timers)
        : presenter(nullptr, std::move(timers)), common(presenter, repository), selection(presenter, repository),
          ability(presenter, repository)
    {
    }
    Kovra::Port::ICommonPort& Common() override { return common; }
    Kovra::Port::IPlayerSelectionPort& Selection() override { return selection; }
    Kovra::Port::IAbilityUsePort& AbilityUse() override { return ability; }
    void StopAllWaits() override { presenter.StopAllWaits(); }
    Kovra::Port::MainGamePresenterManager presenter;
    ContraryCommonPort common;
    Kovra::Port::AIPlayerSelectionPort selection;
    Kovra::Port::AIAbilityUsePort ability;
};

// Attached through the seam without the bot's anytime abilities.
struct SilentPorts : Kovra::Port::ISeatPorts {
    explicit SilentPorts(const Logic::AIBehaviorRepository* repository, Logic::TimersConfig timers)
        : presenter(nullptr, std::move(timers)), common(presenter, repository), selection(presenter, repository),
          ability(presenter, repository)
    {
    }
    Kovra::Port::ICommonPort& Common() override { return common; }
    Kovra::Port::IPlayerSelectionPort& Selection() override { return selection; }
    Kovra::Port::IAbilityUsePort& AbilityUse() override { return ability; }
    void StopAllWaits() override { presenter.StopAllWaits(); }
    Kovra::Port::MainGamePresenterManager presenter;
    SilentCommonPort common;
    SilentSelectionPort selection;
    Kovra::Port::AIAbilityUsePort ability;
};

struct SimOptions {
    bool silent = false;          // nobody answers: time-outs only
    bool contrary = false;        // half the votes are no; every offered veto is asked for
    bool flowHostTimers = false;  // the flow keeps the host timers itself
    double maxSimulatedSeconds = 6 * 3600;
    int maxCommands = 4000;
};

class PolicyMatchSim {
public:
    PolicyMatchSim(int playerCount, uint64_t seed, SimOptions options = {});
    ~PolicyMatchSim();

    // Ticks until every agent has finished the match or a bound is hit. True when it finished.
    bool Run();
    // Runs frames until the predicate holds (checked after each frame) or the match ends.
    bool RunUntil(const std::function<bool()>& predicate);
    void Frame();

    // ---- host change and rejoin ----
    // Removes the host agent and makes the next seat the host, which goes on from its state.
    void ChangeHost();
    // Drops a client agent; the others see him leave.
    void DropClient(int seat);
    // Builds the dropped seat again from nothing; the host serves it its game data.
    void RejoinClient(int seat);

    int HostSeat() const { return host_; }
    Logic::SingleAgentGameplayController* Agent(int seat) const;
    Logic::PolicyCardMatch* Match(int seat) const;
    bool IsFinished() const;
    int Winner() const;
    int HostCommandCount() const;
    int PlayerCount() const { return playerCount_; }
    // The first disagreement found, empty while all agree.
    const std::string& Desync() const { return desync_; }
    int ComparedSnapshots() const { return compared_; }
    // The host's last commands (opcode and number), for a failure message.
    std::string HostTail(size_t n = 20) const;
    // Every opcode the host executed.
    std::set<Command::OpCode> HostOpCodes() const;

private:
    void Build(int seat, bool rejoining);
    void Destroy(int seat);
    void Compare();
    Logic::PolicyCardSettings Settings() const;

    int playerCount_;
    SimOptions options_;
    int host_ = 0;
    std::shared_ptr<Logic::GameLogicDataManager> data_;
    std::unique_ptr<Logic::MultipleAgentGameplayController> agents_;
    std::vector<std::unique_ptr<Kovra::Port::BotPorts>> bots_;
    std::vector<std::unique_ptr<SilentPorts>> silent_;
    std::vector<std::unique_ptr<ContraryPorts>> contrary_;
    std::vector<std::unique_ptr<Logic::PolicyCardMatch>> matches_;
    std::vector<bool> present_;
    // seat -> command number -> exported state after that command
    std::vector<std::map<int, std::string>> snapshots_;
    std::string desync_;
    int compared_ = 0;
};

}  // namespace PolicySim
