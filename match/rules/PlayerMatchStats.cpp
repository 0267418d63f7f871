/*
 * Collects a player's achievements as act codes appended to playerActs. Some methods add one fixed
 * code; the counted ones choose a code by number from a table and share AddCounted for it. Nothing
 * looks for duplicates, so calling a method twice records the act twice, and callers must call
 * once per act they want kept.
 */
#include "match/rules/PlayerMatchStats.h"

#include <array>
#include <string_view>

#include "match/rules/ActsData.h"

namespace BoardGame::Logic {

namespace {

// Appends the single code for the given count, not one for each success up to it. Counts start at
// 1 and the table at 0, hence the minus one. A count below 1 or above N adds nothing, and N is
// deduced from the table.
template <size_t N>
void AddCounted(std::vector<std::string>& acts, const std::array<std::string_view, N>& codes, int count)
{
    if (count >= 1 && count <= static_cast<int>(N)) acts.emplace_back(codes[static_cast<size_t>(count - 1)]);
}

}  // namespace

// emplace_back builds the stored string in place from the code constant.
void PlayerMatchStats::AddWinInHandShakeActAsCitizen() { playerActs.emplace_back(ActsData::winHandShakeCitizen); }
void PlayerMatchStats::AddWinInHandShakeActAsKovra() { playerActs.emplace_back(ActsData::winHandShakeKovra); }
void PlayerMatchStats::AddWinCleanSheetAsCitizen() { playerActs.emplace_back(ActsData::winCleanSheetCitizen); }
void PlayerMatchStats::AddWinCleanSheetASKovra() { playerActs.emplace_back(ActsData::winCleanSheetKovra); }
void PlayerMatchStats::AddDirectKovraExitAsMayor() { playerActs.emplace_back(ActsData::directKovraExitMayor); }
void PlayerMatchStats::AddSuccessfulVoteCancelAsMayor() { playerActs.emplace_back(ActsData::successfulCancelVotMayor); }
void PlayerMatchStats::AddAllInquirySuccessAsDetective() { playerActs.emplace_back(ActsData::allInquirySuccessDetective); }
void PlayerMatchStats::AddAllSuccessAsProfessional() { playerActs.emplace_back(ActsData::allShotSuccessProfessional); }
void PlayerMatchStats::AddBeautfiulMindSuccess() { playerActs.emplace_back(ActsData::successBeautifulMind); }

// A count of 3 adds only doctorHeal3, taken from index 2; 0 or 6 adds nothing.
void PlayerMatchStats::AddSuccessfulHealAsDoctor(int count)
{
    static constexpr std::array<std::string_view, 5> codes{ActsData::doctorHeal1, ActsData::doctorHeal2,
                                                            ActsData::doctorHeal3, ActsData::doctorHeal4,
                                                            ActsData::doctorHeal5};
    AddCounted(playerActs, codes, count);
}

void PlayerMatchStats::AddInquirySuccessAsDetective(int count)
{
    static constexpr std::array<std::string_view, 3> codes{ActsData::detectiveInquiry1, ActsData::detectiveInquiry2,
                                                            ActsData::detectiveInquiry3};
    AddCounted(playerActs, codes, count);
}

void PlayerMatchStats::AddShotSuccessAsProfessional(int count)
{
    // The order of entries carries the meaning: position k holds the code for k + 1 shots.
    static constexpr std::array<std::string_view, 4> codes{ActsData::professionalShot1, ActsData::professionalShot2,
                                                            ActsData::professionalShot3, ActsData::professionalShot4};
    AddCounted(playerActs, codes, count);
}

void PlayerMatchStats::AddKovraSilenceAsPsychiatrist(int count)
{
    static constexpr std::array<std::string_view, 2> codes{ActsData::kovraSilence1, ActsData::kovraSilence2};
    AddCounted(playerActs, codes, count);
}

void PlayerMatchStats::AddSuccessfulKovraShotAsKovra(int count)
{
    // The declared size has to equal the number of entries. A larger size would leave empty views
    // at the end, and AddCounted would append them as empty strings.
    static constexpr std::array<std::string_view, 7> codes{
        ActsData::successfulShotKovra1, ActsData::successfulShotKovra2, ActsData::successfulShotKovra3,
        ActsData::successfulShotKovra4, ActsData::successfulShotKovra5, ActsData::successfulShotKovra6,
        ActsData::successfulShotKovra7};
    AddCounted(playerActs, codes, count);
}

void PlayerMatchStats::AddSuccesfulHealAsDrLecter(int count)
{
    // Six codes here, so a seventh heal leaves playerActs unchanged.
    static constexpr std::array<std::string_view, 6> codes{
        ActsData::successfulHealDrLecter1, ActsData::successfulHealDrLecter2, ActsData::successfulHealDrLecter3,
        ActsData::successfulHealDrLecter4, ActsData::successfulHealDrLecter5, ActsData::successfulHealDrLecter6};
    AddCounted(playerActs, codes, count);
}

}  // namespace BoardGame::Logic
