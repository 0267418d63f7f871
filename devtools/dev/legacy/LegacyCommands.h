#pragma once
// The older command family of the night-and-day game (the room transport's commands). No
// decoder maps an opcode to them and no flow builds them; they are kept, in developer builds
// only, so that their per-step behaviour can be run against a game model beside the current
// family. Each command holds its record and the shared game model, updates the model, drives
// the common port or the local role, and finishes through the command base.
//
// A step that needs a list the record lacks (an empty list where the step takes its first
// element or indexes it) logs the command's name and finishes without touching model or ports.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "match/commands/legacy/LegacyCommandRecords.h"
#include "match/engine/BasicCommand.h"
#include "match/engine/CommandTime.h"
#include "match/engine/GameModel.h"
#include "match/ports/ICommonPort.h"
#include "platform/core/Debug.h"

namespace BoardGame::Kovra::Port {
class ICommonPort;
}

namespace BoardGame::Logic {
class CommandFlow;
class PlayerController;
}  // namespace BoardGame::Logic

namespace BoardGame::Command::Kovra {

// An operation this family leaves out; the command invoker's boundary logs it.
class NotImplementedError : public std::logic_error {
public:
    explicit NotImplementedError(const std::string& operation) : std::logic_error(operation + " is not implemented") {}
};

// The local role's older prompts, as the family calls them.
class ILegacyRole {
public:
    using Action = std::function<void()>;
    using BoolAction = std::function<void(bool)>;
    virtual ~ILegacyRole() = default;

    virtual void ActivateVoice_Photon(int currentSpeakerId, int nextSpeaker, bool isDefence, Action doneAction,
                                      bool canEmote, bool canChallenge, bool isChallenge, float spentTime,
                                      float commandTimer, BoolAction talkAction) = 0;
    virtual void WaitForBeautifulMindSelect_Photon(bool canSelect, float commandTimer, DateTime sentAt) = 0;
    virtual void WaitForHandshake_Photon(float spentTime, const std::vector<int>& players, int voterId,
                                         bool canSelect, Action doneAction) = 0;
    virtual void WaitForNightAction_Photon(float spentTime, float commandTimer, const RoleInfo& roleInfo,
                                           Action doneAction, bool canAction) = 0;
    virtual void WaitForVote(int toBeVoted, int nextToBeVoted, bool amIOut, float spentTime, bool isInitialVote,
                             const std::vector<int>& inDefencePlayers) = 0;
    virtual void WaitForPlayerPick(const std::vector<int>& inDefencePlayers, bool canIVote, float spentTime) = 0;
    virtual void WaitForRedCarpetSelect(float spentTime, bool canSelect) = 0;
    virtual void WaitForGreenPathSelect(float spentTime, bool canSelect) = 0;
    virtual void WaitForVertigoSelect(float spentTime, bool canSelect) = 0;
    virtual void WaitForLastMoveSelectFrom(float spentTime, bool canSelect, int exitPlayerId,
                                           const std::vector<LastMove>& cards, float commandTimer) = 0;
    virtual void WaitForAbilityUse(float spentTime, bool canAction, Action finish) = 0;
};

// The older prompts on the model's current ones: the same player messages reach the host.
class PromptsLegacyRole : public ILegacyRole {
public:
    explicit PromptsLegacyRole(Logic::GameModel& model) : model_(model) {}
    void ActivateVoice_Photon(int currentSpeakerId, int nextSpeaker, bool isDefence, Action doneAction,
                              bool canEmote, bool canChallenge, bool isChallenge, float spentTime,
                              float commandTimer, BoolAction talkAction) override;
    void WaitForBeautifulMindSelect_Photon(bool canSelect, float commandTimer, DateTime sentAt) override;
    void WaitForHandshake_Photon(float spentTime, const std::vector<int>& players, int voterId, bool canSelect,
                                 Action doneAction) override;
    void WaitForNightAction_Photon(float spentTime, float commandTimer, const RoleInfo& roleInfo,
                                   Action doneAction, bool canAction) override;
    void WaitForVote(int toBeVoted, int nextToBeVoted, bool amIOut, float spentTime, bool isInitialVote,
                     const std::vector<int>& inDefencePlayers) override;
    void WaitForPlayerPick(const std::vector<int>& inDefencePlayers, bool canIVote, float spentTime) override;
    void WaitForRedCarpetSelect(float spentTime, bool canSelect) override;
    void WaitForGreenPathSelect(float spentTime, bool canSelect) override;
    void WaitForVertigoSelect(float spentTime, bool canSelect) override;
    void WaitForLastMoveSelectFrom(float spentTime, bool canSelect, int exitPlayerId,
                                   const std::vector<LastMove>& cards, float commandTimer) override;
    void WaitForAbilityUse(float spentTime, bool canAction, Action finish) override;

private:
    Logic::GameModel& model_;
};

// What every command of the family shares. Derived declares Name (its GetName text),
// SetsNumber (false where SetNumber is left out) and TypeName (the text form given instead of
// the record's JSON; empty for the JSON).
template <typename Derived, typename TData>
class LegacyCommand : public BasicCommand<TData> {
public:
    using Base = BasicCommand<TData>;
    using Base::data;
    using Base::gameModel;

    LegacyCommand() = default;
    LegacyCommand(Logic::GameModel* model, TData record) : Base(model, std::move(record)) {}

    // The local role's operations; the model's prompts when none is set.
    ILegacyRole* role = nullptr;

    std::string GetCommandName() const override { return std::string(Derived::Name); }
    std::string ToString() const override
    {
        if constexpr (!Derived::TypeName.empty()) return std::string(Derived::TypeName);
        return data.ToJsonText();
    }
    void SetNumber(int number) override
    {
        if constexpr (!Derived::SetsNumber) throw NotImplementedError(GetCommandName() + ".SetNumber");
        data.commandNumber = number;
    }
    void SpareStepA() override { throw NotImplementedError(GetCommandName() + ".SpareStepA"); }
    void SpareStepB() override { throw NotImplementedError(GetCommandName() + ".SpareStepB"); }

protected:
    static constexpr bool SetsNumber = true;
    static constexpr std::string_view TypeName = {};

    // Finishing twice has no further effect.
    void Done()
    {
        if (!this->isFinished) this->Finish();
    }
    std::function<void()> FinishAction()
    {
        return [this] { Done(); };
    }
    // False, logged and finished when the record lacks what the step reads.
    bool Has(bool present, std::string_view what)
    {
        if (present) return true;
        LogMissing(GetCommandName(), what);
        Done();
        return false;
    }
    ILegacyRole& Role()
    {
        if (role) return *role;
        if (!fallback_) fallback_ = std::make_unique<PromptsLegacyRole>(*gameModel);
        return *fallback_;
    }
    ::BoardGame::Kovra::Port::ICommonPort& Common() const
    {
        if (!gameModel->commonPort) throw std::logic_error(GetCommandName() + ": no common port bound");
        return *gameModel->commonPort;
    }
    Logic::PlayerController& Players() const { return *gameModel->playerController; }
    Logic::CommandFlow& Flow() const { return *gameModel->commandFlow; }
    int MyId() const { return gameModel->playerController->localPlayerId; }
    static float Since(DateTime instant) { return Logic::CommandTime::SpentSecondsSince(instant); }

private:
    static void LogMissing(const std::string& name, std::string_view what)
    {
        Platform::Debug::LogError("[" + name + "] the record lacks " + std::string(what) + "; the step is skipped");
    }
    std::unique_ptr<PromptsLegacyRole> fallback_;
};

// The host-side constructors' record: the command's own name as the name text.
template <typename TData, typename... Values>
TData HostRecord(std::string_view name, int commandNumber, int dayNumber, int receiveCommandNumber, OpCode opCode,
                 Values&&... values)
{
    TData record(name, commandNumber, dayNumber, receiveCommandNumber, std::forward<Values>(values)...);
    record.SetOpCode(opCode);
    return record;
}

#define PV_LEGACY_COMMAND(Cmd, Record, NameText)                                            \
    class Cmd : public LegacyCommand<Cmd, Record> {                                         \
    public:                                                                                 \
        static constexpr std::string_view Name = NameText;                                  \
        using LegacyCommand::LegacyCommand;                                                 \
        void Execute() override;

PV_LEGACY_COMMAND(ActivateSimVoiceCommand_Photon, ActivateSimVoiceCommandData_Photon, "ActivateSimVoice")
    static constexpr bool SetsNumber = false;
    static constexpr std::string_view TypeName = "BoardGame.Command.Kovra.ActivateSimVoiceCommand_Photon";
};

PV_LEGACY_COMMAND(ActivateVoiceCommand_Photon, ActivateVoiceCommandData_Photon, "ActivateVoice")
    ActivateVoiceCommand_Photon(int commandNumber, int dayNumber, int receiveCommandNumber, Logic::GameModel* model,
                                int currentSpeakerId, std::vector<int> remianSpeakers, bool isDefence,
                                int onCompleteVoiceId, bool isChallenge, DateTime utcNow, int firstSpeakerId);
    // The phase of the speaker's turn: discussion, or defence while somebody online still waits.
    void SetGameState();
};

PV_LEGACY_COMMAND(AnnounceBeautifulMindCommand_Photon, AnnounceBeautifulMindCommandData_Photon, "AnnounceBeautifulMind")
    static constexpr bool SetsNumber = false;
};

PV_LEGACY_COMMAND(AnnounceChallengeCommand_Photon, AnnounceChallengeCommandData_Photon, "AnnounceChallenge")
};

PV_LEGACY_COMMAND(AnnounceFinalVoteResultsCommand_Photon, AnnounceFinalVoteResultsData_Photon,
                  " AnnounceFinalVoteResultsCommand")
};

PV_LEGACY_COMMAND(AnnounceGreenPathCommand_Photon, AnnounceGreenPathCommandData_Photon, "AnnounceGreenPath")
    static constexpr bool SetsNumber = false;
};

PV_LEGACY_COMMAND(AnnounceHandshakeResultCommand_Photon, AnnounceHandshakeResultCommandData_Photon,
                  "AnnounceHandshakeResult")
    static constexpr bool SetsNumber = false;
    static constexpr std::string_view TypeName = "BoardGame.Command.Kovra.AnnounceHandshakeResultCommand_Photon";
};

PV_LEGACY_COMMAND(AnnounceHandshakeSelectCommand_Photon, AnnounceHandshakeSelectCommandData_Photon,
                  "AnnounceHandshakeSelect")
    static constexpr bool SetsNumber = false;
    static constexpr std::string_view TypeName = "BoardGame.Command.Kovra.AnnounceHandshakeSelectCommand_Photon";
};

PV_LEGACY_COMMAND(AnnounceInitialVoteCommand_Photon, AnnounceInitialVoteCommandData_Photon, "UpdateInitalVotes")
};

PV_LEGACY_COMMAND(AnnounceInitialVoteResultsCommand_Photon, AnnounceInitialVoteResultsCommandData_Photon,
                  "AnnounceInitialVoteResults")
    AnnounceInitialVoteResultsCommand_Photon(int commandNumber, int dayNumber, int receiveCommandNumber,
                                             Logic::GameModel* model, std::map<int, std::vector<int>> playersAndVotes,
                                             std::vector<int> inDefencePlayerIds, const std::vector<int>& canDefense);
};

PV_LEGACY_COMMAND(AnnounceLastMoveCommand_Photon, AnnounceLastMoveCommandData_Photon, "AnnounceLastMove")
    OpCode GetOpCode() const override { throw NotImplementedError(std::string(Name) + ".GetCommandOpCode"); }
};

PV_LEGACY_COMMAND(AnnounceMayorActionCommand_Photon, AnnounceMayorActionCommandData_Photon, "AnnounceMayorAction")
};

PV_LEGACY_COMMAND(AnnounceRedCarpetCommand_Photon, AnnounceRedCarpetCommandData_Photon, "AnnounceRedCarpet")
    static constexpr bool SetsNumber = false;
};

PV_LEGACY_COMMAND(AnnounceStartVoteCommand_Photon, AnnounceStartVoteCommandData_Photon, "Announce Start Vote")
};

PV_LEGACY_COMMAND(DayAnnouncementCommand_Photon, DayAnnouncementCommandData_Photon, "DayAnnouncement")
};

PV_LEGACY_COMMAND(EndOfTheNightCommand_Photon, EndOfTheNightCommandData_Photon, "EndOfTheNight")
};

PV_LEGACY_COMMAND(FinishGameCommand_Photon, FinishGameCommandData_Photon, "FinishGameCommand_Photon")
};

PV_LEGACY_COMMAND(HandleNightCommand_Photon, HandleNightCommandData_Photon, "HandleNightCommand_Photon")
    int GetDayNumber() const override { throw NotImplementedError(std::string(Name) + ".GetDayNumber"); }
};

PV_LEGACY_COMMAND(RandomPlayerExitCommand_Photon, RandomPlayerExitCommandData_Photon, "RandomPlayerExit_Photon")
    OpCode GetOpCode() const override { throw NotImplementedError(std::string(Name) + ".GetCommandOpCode"); }
    int GetDayNumber() const override { throw NotImplementedError(std::string(Name) + ".GetDayNumber"); }
};

PV_LEGACY_COMMAND(SetChallengeSpeakerCommand_Photon, SetChallengeSpeakerCommandData_Photon, "SetChallengeSpeaker")
    SetChallengeSpeakerCommand_Photon(int commandNumber, int dayNumber, int receiveCommandNumber,
                                      Logic::GameModel* model, std::pair<int, int> ids);
};

PV_LEGACY_COMMAND(SetFinalShotCommand_Photon, SetFinalShotCommandData_Photon, "SetFinalShot")
    static constexpr bool SetsNumber = false;
};

PV_LEGACY_COMMAND(SetupGameCommand_Photon, SetupGameCommandData_Photon, "SetupGame")
    void SpareStepA() override {}
    void SpareStepB() override {}
};

PV_LEGACY_COMMAND(SetVertigoOnPlayerCommand_Photon, SetVertigoOnPlayerCommandData_Photon, "SetVertigoOnPlayer")
    static constexpr bool SetsNumber = false;
};

PV_LEGACY_COMMAND(StartGameCommand_Photon, StartGameCommandData_Photon, "StartGame")
    void SpareStepA() override {}
    void SpareStepB() override {}
};

PV_LEGACY_COMMAND(UpdateFinalVotesCommand_Photon, UpdateFinalVotesCommandData_Photon, "UpdateFinalVotes")
    static constexpr bool SetsNumber = false;
    UpdateFinalVotesCommand_Photon(int commandNumber, int dayNumber, int receiveCommandNumber,
                                   Logic::GameModel* model, const std::pair<int, int>& voteData);
};

PV_LEGACY_COMMAND(UpdateNightActionSelectionCommand_Photon, UpdateNightActionSelectionCommandData_Photon,
                  "UpdateNightActionSelectionCommand_Photon")
};

PV_LEGACY_COMMAND(WaitForBeautifulMindSelectCommand_Photon, WaitForBeautifulMindSelectCommandData_Photon,
                  "waitForBeautifulMindSelect")
    static constexpr bool SetsNumber = false;
};

PV_LEGACY_COMMAND(WaitForFinalVoteCommand_Photon, WaitForFinalVoteCommandData_Photon, "WaitForFinalVote")
    WaitForFinalVoteCommand_Photon(int commandNumber, int dayNumber, int receiveCommandNumber,
                                   Logic::GameModel* model, std::vector<int> inDefensePlayers, DateTime utcNow);
};

PV_LEGACY_COMMAND(WaitForGreenPathSelectCommand_Photon, WaitForGreenPathSelectCommandData_Photon, "AnnounceGreenPath")
    static constexpr bool SetsNumber = false;
};

PV_LEGACY_COMMAND(WaitForHandshakeCommand_Photon, WaitForHandshakeCommandData_Photon, "WaitForHandshake")
    static constexpr bool SetsNumber = false;
    static constexpr std::string_view TypeName = "BoardGame.Command.Kovra.WaitForHandshakeCommand_Photon";
};

PV_LEGACY_COMMAND(WaitForInitialVoteCommand_Photon, WaitForInitialVoteCommandData_Photon, " WaitForInitialVote")
    WaitForInitialVoteCommand_Photon(int commandNumber, int dayNumber, int receiveCommandNumber,
                                     Logic::GameModel* model, int toBeVoted, std::vector<int> remianToBeVoted,
                                     DateTime utcNow);
};

PV_LEGACY_COMMAND(WaitForLastMoveSelectCommand_Photon, WaitForLastMoveSelectCommandData_Photon,
                  "WaitForLastMoveSelect")
    static constexpr bool SetsNumber = false;
};

PV_LEGACY_COMMAND(WaitForMayorActionCommand_Photon, WaitForMayorActionCommandData_Photon, "WaitForMayorAction")
    static constexpr bool SetsNumber = false;
    WaitForMayorActionCommand_Photon(int commandNumber, int dayNumber, int receiveCommandNumber,
                                     Logic::GameModel* model, int mayorId, DateTime utcNow);
};

PV_LEGACY_COMMAND(WaitForNightActionsCommand_Photon, WaitForNightActionsCommandData_Photon,
                  "WaitForNightActionsCommand_Photon")
    static constexpr std::string_view TypeName = "BoardGame.Command.Kovra.WaitForNightActionsCommand_Photon";
    // Converts a pending temporary killer's role; true when that is myId.
    bool AmITempKovra(int myId);
};

PV_LEGACY_COMMAND(WaitForRedCarpetSelectCommand_Photon, WaitForRedCarpetSelectCommandData_Photon,
                  "WaitForRedCarpetSelect")
    static constexpr bool SetsNumber = false;
};

PV_LEGACY_COMMAND(WaitForVertigoSelectCommand_Photon, WaitForVertigoSelectCommandData_Photon, "WaitForVertigoSelect")
    static constexpr bool SetsNumber = false;
};

#undef PV_LEGACY_COMMAND

}  // namespace BoardGame::Command::Kovra
