/*
 * Declares a class of moderator texts whose string members come from one macro list.
 * PARDAVEL_MODERATOR_TEXT_FIELDS names each field once, with its default, and calls whatever macro
 * it is handed for that pair. The class hands it a macro that declares a member, so a new
 * announcement is added in the list and not in the class body. Read takes the parsed asset and the
 * reader, and reports by its bool result.
 */
#pragma once
// Screen asset: the moderator's lines and pictures, one field per announcement.
#include <string>

#include "match/rules/AssetReader.h"

namespace BoardGame::Logic {

// X(field, default), in field order. A field missing from the asset keeps its default.
#define PARDAVEL_MODERATOR_TEXT_FIELDS(X) \
    X(initializeGame, "") \
    X(gameStart, "") \
    X(givingCard, "") \
    X(handleIntroNight, "") \
    X(repeatHandshakeVoice, "") \
    X(startHandshakeVoice, "") \
    X(yourTurnDefense, "") \
    X(specialElectionText, "") \
    X(yourTurnSpeak, "") \
    X(activateVoice, "") \
    X(waitForInitialVote, "") \
    X(waitForElectChancellorText, "") \
    X(announceInitialVoteResults, "") \
    X(mayorExitOrder, "") \
    X(mayorCancelOrder, "") \
    X(mayorNotUsedAction, "") \
    X(mayorUsedAction, "") \
    X(announceFinalVote, "") \
    X(announceFinalVoteResult, "") \
    X(annunceRandomExitResult, "") \
    X(selectedNoOne, "") \
    X(someoneGotVertigo, "") \
    X(startingNight, "") \
    X(dayAnnouncement, "") \
    X(endOfTheNight, "") \
    X(kovraWon, "") \
    X(CityWon, "") \
    X(RadicalWon, "") \
    X(announceHandshakeSelect, "") \
    X(AnnounceHandshakeResultInLoop, "") \
    X(announceHandshakeResultSuccess, "") \
    X(goToVote, "") \
    X(giveChallenge, "") \
    X(waitForChancelloerCandidate, "") \
    X(changePresidentText, "") \
    X(vetoConfirmStatusText, "") \
    X(vetoDeclinedStatusText, "") \
    X(WaitChancellorPassLaw, "") \
    X(WaitForPresidentDiscardCard, "") \
    X(WaitForInspectTopLawCard, "") \
    X(WaitForPresidentDeclineOrConfirmVeto, "") \
    X(WaitForExecutePlayer, "") \
    X(WaitForInspectPlayerCard, "") \
    X(WaitForPresidentSelectPlayerPartyType, "") \
    X(WaitForSpecialElection, "") \
    X(AnnounceExecutedPlayer, "") \
    X(AnnounceSelfExecute, "") \
    X(AnnounceFiredSinglePlayer, "") \
    X(AnnounceFiredManyPlayers, "") \
    X(insomnia, "") \
    X(announceChancellorCandidate, "") \
    X(AnnounceChancellorHasNoChange, "") \
    X(electionSuccessText, "") \
    X(electionFailText, "") \
    X(waitForPlayerReserveVoiceChat, "") \
    X(AnnounceStartConversation, "") \
    X(AnnounceFinishConversation, "") \
    X(AnnounceFinishConversationModeratorOverlay, "") \
    X(gameStartImage, "") \
    X(givingCardImage, "") \
    X(mayorExit, "") \
    X(mayorCancel, "") \
    X(voteResult, "") \
    X(kovraWinImage, "") \
    X(cityWinImage, "") \
    X(radicalWinImage, "") \
    X(midDaySleep, "") \
    X(yourFinalVote, "") \
    X(youNotVoteFinalVote, "") \
    X(waitForFinalVote, "") \
    X(canNotVote, "") \
    X(waitForHandshakeSelect, "") \
    X(youHealedSomeone, "") \
    X(youShotSomeone, "") \
    X(youAskedSomeonesInquiry, "") \
    X(youSilencedSomeone, "") \
    X(youTargetedSomeone, "") \
    X(youGaveSomeoneVertigo, "") \
    X(someoneIsSelectingPlayer, "") \
    X(waitForChancelloerCandidateSelect, "") \
    X(WaitForPresisdentSelectCardToDiscard, "") \
    X(AnnounceTop3CardsToPresident, "") \
    X(WaitForExecutePlayerSelect, "") \
    X(WaitForInspectPlayerCardSelect, "") \
    X(WaitForSpecialElectionSelect, "") \
    X(WaitForChangeChancellorCandidateSelect, "") \
    X(empty, "") \
    X(midDaySleepImage, "") \
    X(dayDead, "") \
    X(nightDead, "") \
    X(nightDeads, "") \
    X(youKilled, "") \
    X(defense, "") \
    X(startSpeaking, "")

// The members are public and start as empty strings, so an object that has not been read yet can
// still be queried and gives "" for a text.
class ModeratorTextConfig {
public:
// Turns one list entry into a member with an initializer: X(gameStart, "") becomes std::string
// gameStart = "". The default must therefore be something a std::string can be initialized from.
#define PARDAVEL_TEXT_FIELD(field, value) std::string field = value;
    // List order becomes declaration order, and so the order in which the strings are constructed.
    // A name entered twice fails to compile as a redeclared member. Names differ by case, and
    // empty is a text field like its neighbours, not a test for emptiness.
    PARDAVEL_MODERATOR_TEXT_FIELDS(PARDAVEL_TEXT_FIELD)
#undef PARDAVEL_TEXT_FIELD
    bool Read(const Foundation::Json& j, AssetReader& reader);
};

}  // namespace BoardGame::Logic
