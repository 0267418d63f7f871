#pragma once
// Commands that keep a match consistent: the host-rotation announcement, the state and deck
// syncs, the end of a rejoin, the deserter check and thrown emotes.
#include <memory>
#include <string>
#include <vector>

#include "match/commands/UpkeepCommandData.h"
#include "match/commands/policy/PolicyCommand.h"

namespace BoardGame::Command {

class HostRotationCommand : public PolicyCommand<HostRotationCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<HostRotationCommand> Create(Logic::GameModel& model, OpCode refreshOpcode);
    void Execute() override;
    bool HasHostTimeout() const override { return false; }
    // Seconds between two served rejoins.
    static constexpr double RejoinServiceSpacing = 2.0;
};

class SyncDataCommand : public PolicyCommand<SyncDataCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<SyncDataCommand> Create(Logic::GameModel& model);
    void Execute() override;
    bool HasHostTimeout() const override { return false; }
};

class AnnounceRejoinCompletedCommand : public PolicyCommand<AnnounceRejoinCompletedCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceRejoinCompletedCommand> Create(Logic::GameModel& model, int rejoinedUser);
    void Execute() override;
    bool HasHostTimeout() const override { return false; }
};

class ShuffleCommand : public PolicyCommand<ShuffleCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    // Shuffles the host's deck first when it needs it.
    static std::shared_ptr<ShuffleCommand> Create(Logic::GameModel& model);
    void Execute() override;
};

class CalculateDeserterPlayersCommand : public PolicyCommand<CalculateDeserterPlayersCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    // One entry per offline player away for longer than the limit and not yet a deserter.
    static std::shared_ptr<CalculateDeserterPlayersCommand> Create(Logic::GameModel& model);
    static std::vector<DeserterPlayer> FindDeserters(const Logic::GameModel& model, double nowUnixSeconds);
    void Execute() override;
    static constexpr double DeserterAbsenceSeconds = 180.0;
};

class AnnounceSendEmoteCommand : public PolicyCommand<AnnounceSendEmoteCommandData> {
public:
    using PolicyCommand::PolicyCommand;
    static std::shared_ptr<AnnounceSendEmoteCommand> Create(Logic::GameModel& model, const SendEmoteMessageData& emote);
    void Execute() override;
    bool HasHostTimeout() const override { return false; }
};

}  // namespace BoardGame::Command
