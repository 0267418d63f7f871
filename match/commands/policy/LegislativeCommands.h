/*
 * Declares the commands that carry a government from the president's draw to an enactment, a veto
 * or chaos. Each class pairs a static Create, which makes the command from the model and the
 * step's arguments, with an Execute that runs it. The three waiting commands also override
 * OnHostTimeout, through which the host's timer moves the match on when no answer came.
 * PolicyCardFlow sends them and picks the next one when the last has finished.
 */
#pragma once
// The legislative phase: the president's draw and discard, the chancellor's enactment (or the
// veto), the enactment itself, chaos and the leader-zone announcement.
#include <memory>
#include <vector>

#include "match/commands/LegislativeCommandData.h"
#include "match/commands/policy/PolicyCommand.h"

namespace BoardGame::Command {

// The answer is taken by PolicyCardFlow::AnnouncePresidentDiscardCards, and only while this
// command is the flow's last step.
class WaitForPresidentDiscardCommand : public PolicyCommand<WaitForPresidentDiscardCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<WaitForPresidentDiscardCommand> Create(Logic::GameModel& model, int presidentId);
    void Execute() override;
    void OnHostTimeout() override;
};

class AnnouncePresidentDiscardCardsCommand : public PolicyCommand<AnnouncePresidentDiscardCardsCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnouncePresidentDiscardCardsCommand> Create(Logic::GameModel& model, int presidentId,
                                                                        const Logic::PolicySelection& selection);
    void Execute() override;
};

// Sent after the president's discard, and a second time when he declines a veto.
class WaitForChancellorEnactPolicyCommand : public PolicyCommand<WaitForChancellorEnactPolicyCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<WaitForChancellorEnactPolicyCommand> Create(Logic::GameModel& model, int chancellorId,
                                                                       std::vector<Logic::PolicyCardModel> cards);
    void Execute() override;
    void OnHostTimeout() override;
};

// Sent instead of an enactment when the chancellor requests a veto while the ability is active and
// the veto state is still None.
class WaitForPresidentConfirmVetoCommand : public PolicyCommand<WaitForPresidentConfirmVetoCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<WaitForPresidentConfirmVetoCommand> Create(Logic::GameModel& model, int presidentId);
    void Execute() override;
    void OnHostTimeout() override;
};

class AnnouncePresidentVetoConfirmStatusCommand : public PolicyCommand<AnnouncePresidentConfirmStatusCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnouncePresidentVetoConfirmStatusCommand> Create(Logic::GameModel& model,
                                                                             const Logic::VetoInfo& vetoInfo);
    void Execute() override;
};

class EnactPolicyCommand : public PolicyCommand<EnactPolicyCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<EnactPolicyCommand> Create(Logic::GameModel& model, const Logic::PolicySelection& cards);
    void Execute() override;
    // Commands that must separate two enactments.
    static constexpr int MinimumDistance = 6;
    // Whether this execution enacted a card (false for a repeat within the distance).
    bool Enacted() const { return enacted_; }

private:
    // The flow reads this after the command has finished and merely logs a warning when it is
    // false; the end test and the shuffle follow either way.
    bool enacted_ = false;
};

class AnnounceChaosReachedToMaximumCommand : public PolicyCommand<AnnounceChaosReachedToMaximumCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceChaosReachedToMaximumCommand> Create(Logic::GameModel& model,
                                                                        std::string rawDeckModel);
    void Execute() override;
};

class AnnounceZulmekZoneCommand : public PolicyCommand<AnnounceZulmekZoneCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceZulmekZoneCommand> Create(Logic::GameModel& model, bool isZulmekZone);
    void Execute() override;
};

}  // namespace BoardGame::Command
