/*
 * Declares one command type for each step of seating a government. In each class a static Create
 * takes the model and the step's values and answers a shared pointer, and Execute carries the step
 * out. The three WaitFor commands open a choice, so they also override OnHostTimeout for the case
 * where no answer comes; the announcements have no such override. The constructors are inherited
 * from PolicyCommand, which is templated on the data type of the step.
 */
#pragma once
// The commands that seat a government: a new president, the chancellor candidate (and its
// change after the discussion), the vote, its result and the elected cabinet.
#include <memory>
#include <vector>

#include "match/commands/ElectionCommandData.h"
#include "match/commands/policy/PolicyCommand.h"

namespace BoardGame::Command {

// CatchUpRotation is static and takes the match itself, so it can be run and checked without
// building a command.
class ChangePresidentCommand : public PolicyCommand<ChangePresidentCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<ChangePresidentCommand> Create(Logic::GameModel& model, int presidentId);
    void Execute() override;
    // Advances the local rotation to the commanded president, at most one full turn; a
    // rotation that never names him adopts the host's id. Answers the advances made.
    static int CatchUpRotation(Logic::PolicyCardMatch& match, int presidentId);
};

// The list passed to Create names the players who may not be picked, the reverse of the
// availability lists that the executive powers send. It is taken by value, so a caller can move
// its vector in.
class WaitForChancellorCandidateCommand : public PolicyCommand<WaitForChancellorCandidateCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<WaitForChancellorCandidateCommand> Create(Logic::GameModel& model,
                                                                     std::vector<int> unavailable);
    void Execute() override;
    void OnHostTimeout() override;
};

class AnnounceChancellorCandidateCommand : public PolicyCommand<AnnounceChancellorCandidateCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceChancellorCandidateCommand> Create(Logic::GameModel& model, int selectedChancellor);
    void Execute() override;
};

// Unlike the first candidate request, this one is given the president's id explicitly by its
// creator.
class WaitForChangeChancellorCandidateCommand : public PolicyCommand<WaitForChangeChancellorCandidateCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<WaitForChangeChancellorCandidateCommand> Create(Logic::GameModel& model,
                                                                           std::vector<int> unavailable,
                                                                           int presidentId);
    void Execute() override;
    void OnHostTimeout() override;
};

class AnnounceChangedChancellorCommand : public PolicyCommand<AnnounceChangedChancellorCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceChangedChancellorCommand> Create(Logic::GameModel& model, int selectedChancellor,
                                                                    int presidentId);
    void Execute() override;
};

class WaitForElectChancellorCommand : public PolicyCommand<WaitForElectChancellorCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<WaitForElectChancellorCommand> Create(Logic::GameModel& model, int candidateId,
                                                                 int presidentId);
    void Execute() override;
    void OnHostTimeout() override;
};

class UpdateVotesCommand : public PolicyCommand<UpdateVotesCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<UpdateVotesCommand> Create(Logic::GameModel& model, const PlayerVoteData& vote);
    void Execute() override;
    // The only command here that opts out of the host timeout: it passes on a vote already cast
    // and has no answer to wait for.
    bool HasHostTimeout() const override { return false; }
};

// Cleaning can change the outcome, so the order of the two helpers matters. With 3 yes and 3 no
// the share is 0.5 and IsSuccess fails; if one of the no votes belongs to a deserter, CleanVotes
// leaves 3 of 5, 0.6, which succeeds.
class AnnounceElectionResultCommand : public PolicyCommand<AnnounceElectionResultCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceElectionResultCommand> Create(Logic::GameModel& model, int candidateId,
                                                                 std::vector<PlayerVoteData> votes);
    void Execute() override;
    // The votes without spectators, then offline players, then deserters.
    static std::vector<PlayerVoteData> CleanVotes(const Logic::PolicyCardMatch& match,
                                                  const std::vector<PlayerVoteData>& votes);
    // More than half yes, in floating point; a tie or no vote is a failure.
    static bool IsSuccess(const std::vector<PlayerVoteData>& votes);
};

class AnnounceGovernmentCabinetCommand : public PolicyCommand<AnnounceGovernmentCabinetCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceGovernmentCabinetCommand> Create(Logic::GameModel& model, int presidentId,
                                                                    int chancellorId);
    void Execute() override;
};

// Create takes the same two ids in the same order as the cabinet announcement above, but the data
// type differs, so the two are not interchangeable.
class AnnounceCabinetElectionResultCommand : public PolicyCommand<AnnounceCabinetElectionResultCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceCabinetElectionResultCommand> Create(Logic::GameModel& model, int presidentId,
                                                                        int chancellorId);
    void Execute() override;
};

}  // namespace BoardGame::Command
