/*
 * One macro list drives everything here: each entry becomes a private field with its default, a
 * scaled getter and a setter, and the source file expands the same list again for the name lookup
 * and the JSON read and write. A new duration therefore needs one new entry and a higher
 * DurationCount. Because FromJson demands every key, assets that lack the new one are refused
 * until they are extended. The two names of an entry may differ, as with AnnounceExecutedPlayer
 * and announceExecuteedPlayer: C++ callers use the first, while TryGet and the assets use the
 * second.
 */
#pragma once
// Every step duration of both rule sets, in seconds. Reads are scaled by timeScale on every
// read (nothing cached); writes store the value unscaled. The asset key of each value is its
// serialised field name, misspellings included, because stored assets use them.
#include <string>
#include <string_view>

#include "foundation/JsonSerializer.h"

namespace BoardGame::Logic {

// X(property, serialised field, default seconds), in field order.
#define PARDAVEL_TIMERS_CONFIG_FIELDS(X)                                          \
    X(AfterIntroducePlayerDelay, afterIntroducePlayerDelay, 4.0f)                 \
    X(FirstTimeGreeting, firstTimeGreeting, 2.0f)                                 \
    X(IntroNightLength, introNightLength, 7.0f)                                   \
    X(NormalSpeak, normalSpeak, 35.0f)                                            \
    X(ChallengeSpeak, challengeSpeak, 20.0f)                                      \
    X(HandshakeSpeak, handshakeSpeak, 35.0f)                                      \
    X(WhoWantsToVoteSoundDelay, whoWantsToVoteSoundDelay, 1.0f)                   \
    X(InitialVote, initialVote, 9.0f)                                             \
    X(SecondVoteOneInDefense, secondVoteOneInDefense, 12.0f)                      \
    X(FinalVotesOnModeratorDelay, finalVotesOnModeratorDelay, 1.5f)               \
    X(AnnounceFinalVoteOneDefense, announceFinalVoteOneDefense, 3.0f)             \
    X(AnnounceFinalVoteAfterMayorDecision, announceFinalVoteAfterMayorDecision, 2.0f) \
    X(AnnounceFinalVoteAfterShowResultFinalStep, announceFinalVoteAfterShowResultFinalStep, 2.0f) \
    X(WaitForLastMoveSelector, waitForLastMoveSelector, 8.0f)                     \
    X(AfterSelectLastMoveDelay, afterSelectLastMoveDelay, 3.0f)                   \
    X(AfterSelectSomePlayerLastMove, afterSelectSomePlayerLastMove, 2.0f)         \
    X(InTheEndOfBeautifulMindStage, inTheEndOfBeautifulMindStage, 5.0f)           \
    X(BeforeNightActionDelay, beforeNightActionDelay, 3.0f)                       \
    X(AfterDayAnnouncementDelay, afterDayAnnouncementDelay, 4.0f)                 \
    X(StartNewDayDelays, startNewDayDelays, 3.0f)                                 \
    X(AfterAnnounceFinalShotDelay, afterAnnounceFinalShotDelay, 3.0f)             \
    X(AnnounceHandshakeSelect, announceHandshakeSelect, 3.0f)                     \
    X(AnnounceHandshakeResult, announceHandshakeResult, 3.0f)                     \
    X(AnnounceStartVote, announceStartVote, 2.0f)                                 \
    X(DefaultStartTimer, defaultStartTimer, 30.0f)                                \
    X(DrLecterShotTime, drLecterShotTime, 15.0f)                                  \
    X(WaitForBeautifulMindSelect, waitForBeautifulMindSelect, 17.0f)              \
    X(GuessRole, guessRole, 10.0f)                                                \
    X(MidDaySleep, midDaySleep, 10.0f)                                            \
    X(WaitForChancellorCandidate, waitForChancellorCandidate, 20.0f)              \
    X(AnnounceChancellorCandidate, announceChancellerCandidate, 10.0f)            \
    X(WaitForPresidentDiscardCard, waitForPresidentDiscardCard, 10.0f)            \
    X(WaitChancellorPassLaw, waitChancellorPassLaw, 10.0f)                        \
    X(WaitForInspectTopLawCard, waitForInspectTopLawCard, 10.0f)                  \
    X(WaitForExecutePlayer, waitForExecutePlayer, 15.0f)                          \
    X(WaitForPresidentDeclineOrConfirmVeto, waitForPresidentDeclineOrConfirmVeto, 10.0f) \
    X(WaitForInspectPlayerCard, waitForInspectPlayerCard, 10.0f)                  \
    X(AnnouncePlayerPartyCardToPresident, announcePlayerPartyCardToPresident, 3.0f) \
    X(AnnounceInspectedPlayerCard, annunceInspectedPlayerCard, 5.0f)              \
    X(AnnounceInspectTop3Cards, announceInspectTop3Cards, 5.0f)                   \
    X(WaitForSelectPlayerPartyCard, waitForSelectPlayerPartyCard, 5.0f)           \
    X(ElectionSuccess, electionSuccess, 5.0f)                                     \
    X(ElectionFailed, electionFailed, 5.0f)                                       \
    X(AnnounceExecutedPlayer, announceExecuteedPlayer, 5.0f)                      \
    X(ReserveConversation, reserveConversation, 5.0f)                             \
    X(WaitForSpecialElection, waitForSpecialElection, 5.0f)                       \
    X(AnnounceSpecialElection, announceSpecialElection, 5.0f)                     \
    X(AnnounceFinishConversation, announceFinishConversation, 5.0f)               \
    X(FirstTimeToShowReservePanel, firstTimeToShowReservePanel, 5.0f)             \
    X(AnnounceCabinetElectionResult, announceCabinetElectionResult, 5.0f)         \
    X(RnactPolicyCard, enactPolicyCard, 5.0f)                                     \
    X(WaitForChangeChancellorCandidate, waitForChangeChancellorCandidate, 3.0f)   \
    X(WaitForMayor, waitForMayor, 17.0f)

// Holds plain values only, the unscaled durations and one scale, so a copy is complete in itself;
// FromJson relies on this when it replaces the whole object by assignment.
class TimersConfig {
public:
// The getter multiplies and the setter does not, so a value set is not the value read back unless
// the scale is 1. With timeScale 0.5, SetNormalSpeak(20) stores 20 and NormalSpeak() returns 10.
// Copying a duration through getter and setter would thus apply the scale twice, once in the
// stored value and again at the next read.
#define PARDAVEL_TIMER_ACCESSORS(property, field, value)                 \
    float property() const { return field * timeScale; }                 \
    void Set##property(float seconds) { field = seconds; }
    // The getters may name fields that are declared further down, since member function bodies are
    // compiled as if the class were already complete.
    PARDAVEL_TIMERS_CONFIG_FIELDS(PARDAVEL_TIMER_ACCESSORS)
#undef PARDAVEL_TIMER_ACCESSORS

    static constexpr int DurationCount = 53;

    // ToJson writes this factor beside the unscaled fields, so saving and loading again does not
    // compound it.
    float TimeScale() const { return timeScale; }
    // Takes effect on the next read of any duration, but a number a caller has already fetched
    // stays as it was. The scale multiplies, so 2 turns the default 35 seconds of NormalSpeak into
    // 70. No range is checked here, unlike in FromJson, which refuses negative and non-finite
    // scales.
    void SetTimeScale(float scale) { timeScale = scale; }

    // The scaled duration stored under a serialised field name; false for an unknown name.
    bool TryGet(std::string_view fieldName, float& seconds) const;

    // Every field and timeScale under its serialised name.
    void ToJson(Foundation::Json& j) const;
    // Strict: every duration key and "timeScale" must be present as a number, and no value
    // may be negative or not finite. On failure `error` names the key and nothing changes.
    bool FromJson(const Foundation::Json& j, std::string* error);
    // Same strict read for callers that need only success or failure; the name of the offending
    // key is dropped.
    bool FromJson(const Foundation::Json& j) { return FromJson(j, nullptr); }

private:
// The third column of the list becomes the initial value, so a default-constructed object is
// usable without an asset. After a successful FromJson none of these defaults remain, because a
// missing key fails the read instead of falling back to them.
#define PARDAVEL_TIMER_FIELD(property, field, value) float field = value;
    PARDAVEL_TIMERS_CONFIG_FIELDS(PARDAVEL_TIMER_FIELD)
#undef PARDAVEL_TIMER_FIELD
    float timeScale = 1.0f;
};

}  // namespace BoardGame::Logic
