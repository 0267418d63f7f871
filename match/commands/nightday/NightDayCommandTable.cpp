// The night-and-day game's commands, one row each (set-up, start, phase change and finish share
// their opcodes and records with the other rule set, not their classes).
#include "match/commands/CommandTable.h"
#include "match/commands/nightday/NightDayCommands.h"

namespace BoardGame::Command::NightDay {

// Both statics below are built on the first call, not at program start, so the table does not
// depend on the order in which source files initialise their globals. The language also guarantees
// that two threads making the first call together build them once. The function sits inside the
// NightDay namespace because the rows name classes such as SetupGameCommand without a qualifier,
// and they must resolve to this rule set's classes.
const CommandTable& Table()
{
    // A row ties an opcode to the command class, its record class, the name literal, a flag and a
    // text size limit. The opcode must be the one the class's Build puts into its record, since
    // NightDayCommand::GetCommandName looks the name up by data.opCode. Opcode and class names can
    // differ: AnnounceInitialVote belongs to UpdateInitialVotesCommand. The name literals follow
    // no single pattern either ("Announce Start Vote" has spaces, "ActivateVoiceCommand" keeps its
    // suffix), so a name cannot be derived from the opcode or the class. Changing a literal
    // changes what GetCommandName returns, and with it the log lines built from it.
    static const CommandKind rows[] = {
        PARDAVEL_COMMAND_ROW(SetupGame, SetupGameCommand, SetupGameCommandData, "SetupGame", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(StartGame, StartGameCommand, StartGameCommandData, "StartGame", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(ActivateVoice, ActivateVoiceCommand, ActivateVoiceCommandData, "ActivateVoiceCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceStartVote, AnnounceStartVoteCommand, AnnounceStartVoteCommandData, "Announce Start Vote", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForInitialVote, WaitForInitialVoteCommand, WaitForInitialVoteCommandData, " WaitForInitialVote", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceInitialVote, UpdateInitialVotesCommand, UpdateInitialVotesCommandData, "UpdateInitalVotes", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceInitialVoteResults, AnnounceInitialVoteResultsCommand, AnnounceInitialVoteResultsCommandData, "AnnounceInitialVoteResults", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(UpdateFinalVotes, UpdateFinalVotesCommand, UpdateFinalVotesCommandData, "UpdateFinalVotes", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForMayorAction, WaitForMayorActionCommand, WaitForMayorActionCommandData, "WaitForMayorAction", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceFinalVoteResults, AnnounceFinalVoteResultsCommand, AnnounceFinalVoteResultsCommandData, "AnnounceFinalVoteResults", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForFinalVote, WaitForFinalVoteCommand, WaitForFinalVoteCommandData, "WaitForFinalVote", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(RandomPlayerExit, RandomPlayerExitCommand, RandomPlayerExitCommandData, "RandomPlayerExit", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForLastMoveSelect, WaitForLastMoveSelectCommand, WaitForLastMoveSelectCommandData, "WaitForLastMoveSelect", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceLastMove, AnnounceLastMoveCommand, AnnounceLastMoveCommandData, "AnnounceLastMove", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForVertigoSelect, WaitForVertigoSelectCommand, WaitForVertigoSelectCommandData, "WaitForVertigoSelect", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForGreenPathSelect, WaitForGreenPathSelectCommand, WaitForGreenPathSelectCommandData, "WaitForGreenPathSelect", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForRedCarpetSelect, WaitForRedCarpetSelectCommand, WaitForRedCarpetSelectCommandData, "WaitForRedCarpetSelect", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForBeautifulMindSelect, WaitForBeautifulMindSelectCommand, WaitForBeautifulMindSelectCommandData, "waitForBeautifulMindSelect", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceBeautifulMind, AnnounceBeautifulMindCommand, AnnounceBeautifulMindCommandData, "AnnounceBeautifulMind", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceGreenPath, AnnounceGreenPathCommand, AnnounceGreenPathCommandData, "AnnounceGreenPath", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceMayorAction, AnnounceMayorActionCommand, AnnounceMayorActionCommandData, "AnnounceMayorAction", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(DayAnnouncement, DayAnnouncementCommand, DayAnnouncementCommandData, "DayAnnouncement", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(EndOfTheNight, EndOfTheNightCommand, EndOfTheNightCommandData, "EndOfTheNight", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(SetFinalShot, SetFinalShotCommand, SetFinalShotCommandData, "SetFinalShot", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(SetVertigoOnPlayer, SetVertigoOnPlayerCommand, SetVertigoOnPlayerCommandData, "SetVertigoOnPlayer", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(UpdateNightActionSelection, UpdateNightActionSelectionCommand, UpdateNightActionSelectionCommandData, "UpdateNightActions", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(HandleNight, HandleNightCommand, HandleNightCommandData, "HandleNightCommand", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceRedCarpet, AnnounceRedCarpetCommand, AnnounceRedCarpetCommandData, "AnnounceRedCarpet", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForNightActions, WaitForNightActionsCommand, WaitForNightActionsCommandData, "WaitForNightActions", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceChallenge, AnnounceChallengeCommand, AnnounceChallengeCommandData, "AnnounceChallenge", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(SetChallengeSpeaker, SetChallengeSpeakerCommand, SetChallengeSpeakerCommandData, "SetChallengeSpeaker", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(WaitForHandshake, WaitForHandshakeCommand, WaitForHandshakeCommandData, "WaitForHandshake", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceHandshakeSelect, AnnounceHandshakeSelectCommand, AnnounceHandshakeSelectCommandData, "AnnounceHandshakeSelect", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(AnnounceHandshakeResult, AnnounceHandshakeResultCommand, AnnounceHandshakeResultCommandData, "AnnounceHandshakeResult", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(FinishGame, FinishGameCommand, FinishGameCommandData, "FinishGame", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(ActivateSimVoice, ActivateSimVoiceCommand, ActivateSimVoiceCommandData, "ActivateSimVoice", true, DefaultMaxTextSize),
        PARDAVEL_COMMAND_ROW(ChangeGameState, ChangeGameStateCommand, ChangeGameStateCommandData, "ChangeGameStateCommand", true, DefaultMaxTextSize),
    };
    // The rows are static as well and are declared before the table, so they are ready when the
    // table is built and are destroyed only after it. With a plain local array, a table that
    // refers to its rows would be left with dangling memory once the function returned.
    static const CommandTable table(rows);
    // Each call hands out the same object, so a caller may keep the reference for the rest of the
    // program, and pointers to its rows do not change between calls.
    return table;
}

}  // namespace BoardGame::Command::NightDay

namespace BoardGame::Command {

// The entry point for code outside the rule set's namespace. It forwards to the table inside
// NightDay, so callers need neither that namespace nor the command classes, and the first call
// here or there builds the same single table.
const CommandTable& NightDayCommandTable() { return NightDay::Table(); }

}  // namespace BoardGame::Command
