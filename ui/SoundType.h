/*
 * Keeps the sounds' names and numbers in one macro list and generates the enumeration from it.
 * Code that needs the same pairs for another purpose can expand the list with its own macro, so a
 * new sound is entered once. Constants after the enumeration give a few values a second spelling,
 * and SoundTypeName turns a value into text.
 */
#pragma once
// The sound enumeration. Numbers are the documented ones; PlayButton, MatchFound, switchTab,
// BuySticker and the sounds from 204 on have none documented and take values above the
// documented range.
#include <string_view>

// X is a macro passed in by the user of the list and applied to each pair. Every line but the last
// ends in a backslash, so a new entry at the end needs one added to the line before it, and a //
// comment inside the list would swallow the entries after it. Numbers are explicit, so order
// carries no meaning and gaps such as 5 to 9 are allowed. Each number occurs once; a duplicate
// would still compile in the enum but make two names indistinguishable.
#define PV_SOUND_TYPES(X)                               \
    X(CancelButton, 0)                                  \
    X(ConfirmButton, 1)                                 \
    X(DetectCity, 2)                                    \
    X(DetectKovra, 3)                                   \
    X(InquiryButton, 4)                                 \
    X(OpenPopup, 10)                                    \
    X(SelectPlayer, 11)                                 \
    X(SelectPlayerError, 12)                            \
    X(TypingSound, 13)                                  \
    X(ButtonClick, 14)                                  \
    X(ClosePopup, 15)                                   \
    X(AskActionsKovra, 17)                              \
    X(StoryTellerConfirm, 18)                           \
    X(GameStagesEndOfTheDay, 19)                        \
    X(GameStagesEndOfTheNight, 20)                      \
    X(GameStagesIntroNight, 21)                         \
    X(GameStagesStartMidDaySleep, 23)                   \
    X(GameStagesStartVotes, 24)                         \
    X(WakeupKovra, 25)                                  \
    X(HardError, 36)                                    \
    X(SpeakingMusic, 55)                                \
    X(CityNightBGM, 57)                                 \
    X(KovraNightBGM, 58)                                \
    X(SecondVoteBGM, 61)                                \
    X(FirstTimeGreeting, 65)                            \
    X(Default, 66)                                      \
    X(LuckywheelSpinStart, 67)                          \
    X(LuckywheelSpinWin, 70)                            \
    X(WhoWantsToVote, 71)                               \
    X(RandomExit, 72)                                   \
    X(AskKovraWhenThereIsAFinalShot, 73)                \
    X(GameStart, 76)                                    \
    X(AssigningRoles, 77)                               \
    X(NightStart, 78)                                   \
    X(NightEnd, 79)                                     \
    X(FirstPresident, 80)                               \
    X(SelectChancellor, 81)                             \
    X(ConferringEnd, 86)                                \
    X(VotingStart, 87)                                  \
    X(VotingEnd, 88)                                    \
    X(VotingFailed, 89)                                 \
    X(VotingSucceeded, 90)                              \
    X(NextPresident, 91)                                \
    X(DiscardingPolicyByPresident, 92)                  \
    X(EnactingPolicyByChancellor, 93)                   \
    X(ChoosingInvestigationTargetByPresident, 104)      \
    X(TargetOfInvestigationIsLiberal, 105)              \
    X(TargetOfInvestigationIsFascist, 106)              \
    X(NoOneIsChoosedForInvestigation, 107)              \
    X(VotingForSpecialElectionStart, 108)               \
    X(SpecialElectionSucceeded, 109)                    \
    X(SpecialElectionFailed, 110)                       \
    X(PresidentShouldExecuteSomeOne, 111)               \
    X(PresidentChooseToNotExecute, 112)                 \
    X(ChancellorVetoRequest, 113)                       \
    X(ZulmekExecuted, 116)                              \
    X(LiberalWon, 117)                                  \
    X(ZulmekBecameChancellor, 118)                      \
    X(FascistWon, 119)                                  \
    X(SpeakTimeEndedTutorial, 121)                      \
    X(PresidentAcceptVetoTutorial, 122)                 \
    X(PresidentRejectVetoTutorial, 123)                 \
    X(DiscardingPolicyByPresidentTutorial, 136)         \
    X(PlayButton, 200)                                  \
    X(MatchFound, 201)                                  \
    X(switchTab, 202)                                   \
    X(BuySticker, 203)                                  \
    X(SkipSpeakTurn, 204)                               \
    X(Confirmation, 205)                                \
    X(SeeKovraRoles, 206)                               \
    X(SeeCityRoles, 207)                                \
    X(LiberalPolicyEnactedTutorial, 208)                \
    X(FascistPolicyEnactedTutorial, 209)                \
    X(ThirdFascistPolicyEnactedTutorial, 210)           \
    X(ConferringAfterEnactmentWithoutPowerStartTutorial, 211) \
    X(InspectPowerActiveTutorial, 212)                  \
    X(ConferringBeforeSpecialElectionStartTutorial, 213) \
    X(ConferringBeforeExecutionStartTutorial, 214)      \
    X(VetoPowerActiveTutorial, 215)

// The underlying type is int, so a cast from a number outside the list, such as 5, compiles and
// yields a value with no enumerator. SoundType{} is 0, which is CancelButton and not Default,
// whose number is 66.
enum class SoundType {
// Turns X(OpenPopup, 10) into an enumerator with the value 10; the comma left after the last entry
// is allowed in an enum. The helper is undefined right after use, while PV_SOUND_TYPES stays
// defined for whoever includes the header.
#define PV_SOUND_ENUM(name, value) name = value,
    PV_SOUND_TYPES(PV_SOUND_ENUM)
#undef PV_SOUND_ENUM
};

// The spelling some callers use for these values.
inline constexpr SoundType SoundType_HardError = SoundType::HardError;
// These are constants, not further enumerators, so they compare equal to the originals and add
// nothing to the list. Being inline, they can sit in a header included by many source files.
inline constexpr SoundType SoundType_MatchFound = SoundType::MatchFound;
inline constexpr SoundType SoundType_ClosePopup = SoundType::ClosePopup;

// The enumerator's name ("ClosePopup"); the number as text for a value outside the list.
std::string_view SoundTypeName(SoundType type);
