#pragma once
// The command classes of the night-and-day game. Each is built on the host from values
// (static Build, numbers from the host's command manager) or on a client from the received
// record (the receiving constructor), and executed on every agent against its game model.
// Wait commands hand their host time-out to the flow, which supplies the step's default.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/ConversationCommandData.h"
#include "match/commands/LastMoveCommandData.h"
#include "match/commands/MatchSetupCommandData.h"
#include "match/commands/NightCommandData.h"
#include "match/commands/SpeechCommandData.h"
#include "match/commands/VotingCommandData.h"
#include "match/commands/nightday/NightDayCommand.h"

namespace BoardGame::Command::NightDay {

using Logic::GameModel;

// A wait of the host flow: its time-out goes to the flow (host only).
template <typename TData>
class NightDayWaitCommand : public NightDayCommand<TData> {
public:
    using NightDayCommand<TData>::NightDayCommand;
    void OnHostTimeout() override;
};

#define PV_ND_COMMAND(Name, Base, DataT)            \
    class Name : public Base<DataT> {               \
    public:                                         \
        using Base<DataT>::Base;                    \
        using Ptr = std::shared_ptr<Name>;          \
        void Execute() override;

// ---- set-up, start, phase change, end ----

PV_ND_COMMAND(SetupGameCommand, NightDayCommand, SetupGameCommandData)
    static Ptr Build(GameModel& model, std::vector<Logic::PlayerData> playersData,
                     std::vector<Logic::UserSmallData> users, std::string roomId, int startingPlayerIndex);
};

PV_ND_COMMAND(StartGameCommand, NightDayCommand, StartGameCommandData)
    static Ptr Build(GameModel& model, std::vector<Logic::RoleList> roles, std::vector<int> speakingOrder);
};

PV_ND_COMMAND(ChangeGameStateCommand, NightDayCommand, ChangeGameStateCommandData)
    static Ptr Build(GameModel& model, GameStates next);
};

PV_ND_COMMAND(FinishGameCommand, NightDayCommand, FinishGameCommandData)
    static Ptr Build(GameModel& model, int winnerSide, const Json& matchStatsData);
    // The local player's result: his side won and he did not desert.
    static bool AmIWon(const GameModel& model, int winnerSide);
};

// ---- speech, challenge, handshake ----

// The speech turn of a day (opcode 2): the speaker talks for NormalSpeak seconds, a granted
// challenger for ChallengeSpeak seconds; the host's timer or the speaker's own end closes it.
PV_ND_COMMAND(ActivateVoiceCommand, NightDayWaitCommand, ActivateVoiceCommandData)
    static Ptr Build(GameModel& model, int speakerId);
};

PV_ND_COMMAND(AnnounceChallengeCommand, NightDayCommand, AnnounceChallengeCommandData)
    static Ptr Build(GameModel& model, std::pair<int, int> getterGiver);
    bool HasHostTimeout() const override { return false; }
};

PV_ND_COMMAND(SetChallengeSpeakerCommand, NightDayCommand, SetChallengeSpeakerCommandData)
    static Ptr Build(GameModel& model, std::pair<int, int> getterGiver);
    bool HasHostTimeout() const override { return false; }
};

PV_ND_COMMAND(ActivateSimVoiceCommand, NightDayWaitCommand, ActivateSimVoiceCommandData)
    static Ptr Build(GameModel& model, std::vector<int> speakers, bool equalHandshake);
};

PV_ND_COMMAND(WaitForHandshakeCommand, NightDayWaitCommand, WaitForHandshakeCommandData)
    static Ptr Build(GameModel& model, int voterId, std::vector<int> remainPlayers, std::vector<int> inGames,
                     std::map<int, int> playerVotes, int startedHandshakes);
};

PV_ND_COMMAND(AnnounceHandshakeSelectCommand, NightDayCommand, AnnounceHandshakeSelectCommandData)
    static Ptr Build(GameModel& model, std::pair<int, int> selectorSelected, int startedHandshakes);
};

PV_ND_COMMAND(AnnounceHandshakeResultCommand, NightDayCommand, AnnounceHandshakeResultCommandData)
    static Ptr Build(GameModel& model, int alonePlayer, bool isLoopResult);
};

// ---- voting ----

PV_ND_COMMAND(AnnounceStartVoteCommand, NightDayCommand, AnnounceStartVoteCommandData)
    static Ptr Build(GameModel& model, std::vector<int> whoCanBeVoted);
};

PV_ND_COMMAND(WaitForInitialVoteCommand, NightDayWaitCommand, WaitForInitialVoteCommandData)
    static Ptr Build(GameModel& model, int toBeVoted, std::vector<int> remianToBeVoted);
};

PV_ND_COMMAND(UpdateInitialVotesCommand, NightDayCommand, UpdateInitialVotesCommandData)
    static Ptr Build(GameModel& model, std::tuple<int, int, int> vote, std::vector<int> inDefencePlayers);
    // The vote fits the table: a 0/1 vote of a seated voter for a seated player.
    static bool IsWithinTable(const GameModel& model, const std::tuple<int, int, int>& vote);
};

PV_ND_COMMAND(AnnounceInitialVoteResultsCommand, NightDayCommand, AnnounceInitialVoteResultsCommandData)
    static Ptr Build(GameModel& model, std::map<int, std::vector<int>> playersAndVotes, std::vector<int> inDefence,
                     std::vector<int> canDefense);
};

PV_ND_COMMAND(WaitForFinalVoteCommand, NightDayWaitCommand, WaitForFinalVoteCommandData)
    static Ptr Build(GameModel& model, std::vector<int> inDefensePlayers);
};

PV_ND_COMMAND(UpdateFinalVotesCommand, NightDayCommand, UpdateFinalVotesCommandData)
    static Ptr Build(GameModel& model, std::pair<int, int> vote);
};

PV_ND_COMMAND(AnnounceFinalVoteResultsCommand, NightDayCommand, AnnounceFinalVoteResultsCommandData)
    static Ptr Build(GameModel& model, std::map<int, std::vector<int>> finalVotes, std::vector<int> exitPlayers,
                     bool afterMayor);
};

PV_ND_COMMAND(RandomPlayerExitCommand, NightDayCommand, RandomPlayerExitCommandData)
    static Ptr Build(GameModel& model, int exitId, std::vector<int> equalVotes);
};

// ---- night ----

PV_ND_COMMAND(HandleNightCommand, NightDayCommand, HandleNightCommandData)
    static Ptr Build(GameModel& model, std::vector<int> inGame, int maxNightActionCount, bool resetSpecialData,
                     int exitedPlayer);
    float offlineTimeOut = 0;
    // Seconds a player may stay offline before he counts as dead by absence.
    float OfflineTimeoutSeconds();
};

PV_ND_COMMAND(WaitForNightActionsCommand, NightDayWaitCommand, WaitForNightActionsCommandData)
    static Ptr Build(GameModel& model, std::vector<int> inGame);
};

PV_ND_COMMAND(UpdateNightActionSelectionCommand, NightDayCommand, UpdateNightActionSelectionCommandData)
    static Ptr Build(GameModel& model, RoleActionsData action, DateTime startTime);
};

PV_ND_COMMAND(EndOfTheNightCommand, NightDayCommand, EndOfTheNightCommandData)
    static Ptr Build(GameModel& model, const Logic::Kovra::NightResultsData& results,
                     std::map<Logic::RoleList, int> rolesData, Logic::DayAnnouncementData day);
};

PV_ND_COMMAND(DayAnnouncementCommand, NightDayCommand, DayAnnouncementCommandData)
    static Ptr Build(GameModel& model, Logic::DayAnnouncementData day, std::vector<int> deadOfflines,
                     std::vector<int> speakers);
};

// ---- last move and mayor ----

PV_ND_COMMAND(WaitForMayorActionCommand, NightDayWaitCommand, WaitForMayorActionCommandData)
    static Ptr Build(GameModel& model, int mayorId);
};

PV_ND_COMMAND(AnnounceMayorActionCommand, NightDayCommand, AnnounceMayorActionCommandData)
    static Ptr Build(GameModel& model, std::map<int, std::vector<int>> finalVotes, std::vector<int> inDefence,
                     Logic::MayorAbilityData decision);
};

PV_ND_COMMAND(WaitForLastMoveSelectCommand, NightDayWaitCommand, WaitForLastMoveSelectCommandData)
    static Ptr Build(GameModel& model, int exitPlayerId);
};

PV_ND_COMMAND(AnnounceLastMoveCommand, NightDayCommand, AnnounceLastMoveCommandData)
    static Ptr Build(GameModel& model, std::pair<int, LastMove> selectorLastMove);
};

PV_ND_COMMAND(WaitForVertigoSelectCommand, NightDayWaitCommand, WaitForVertigoSelectCommandData)
    static Ptr Build(GameModel& model, int exitPlayerId);
};

PV_ND_COMMAND(SetVertigoOnPlayerCommand, NightDayCommand, SetVertigoOnPlayerCommandData)
    static Ptr Build(GameModel& model, int vertigoPlayerId, int exitPlayerId);
};

PV_ND_COMMAND(WaitForGreenPathSelectCommand, NightDayWaitCommand, WaitForGreenPathSelectCommandData)
    static Ptr Build(GameModel& model, int exitPlayerId);
};

PV_ND_COMMAND(AnnounceGreenPathCommand, NightDayCommand, AnnounceGreenPathCommandData)
    static Ptr Build(GameModel& model, int greenPathPlayerId, int exitPlayerId);
};

PV_ND_COMMAND(WaitForRedCarpetSelectCommand, NightDayWaitCommand, WaitForRedCarpetSelectCommandData)
    static Ptr Build(GameModel& model, int exitPlayerId);
};

PV_ND_COMMAND(AnnounceRedCarpetCommand, NightDayCommand, AnnounceRedCarpetCommandData)
    static Ptr Build(GameModel& model, int redCarpetPlayerId, int exitPlayerId);
};

PV_ND_COMMAND(WaitForBeautifulMindSelectCommand, NightDayWaitCommand, WaitForBeautifulMindSelectCommandData)
    static Ptr Build(GameModel& model, int exitPlayerId);
};

PV_ND_COMMAND(AnnounceBeautifulMindCommand, NightDayCommand, AnnounceBeautifulMindCommandData)
    static Ptr Build(GameModel& model, std::pair<int, Logic::RoleList> guess, bool success, int exitPlayerId);
};

PV_ND_COMMAND(SetFinalShotCommand, NightDayCommand, SetFinalShotCommandData)
    static Ptr Build(GameModel& model, int exitPlayerId);
};

#undef PV_ND_COMMAND

}  // namespace BoardGame::Command::NightDay
