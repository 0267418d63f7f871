#pragma once
// The act codes one player earned in a match, in the order awarded.
#include <string>
#include <vector>

namespace BoardGame::Logic {

class PlayerMatchStats {
public:
    const std::vector<std::string>& GetPlayerActs() const { return playerActs; }

    void AddWinInHandShakeActAsCitizen();
    void AddWinInHandShakeActAsKovra();
    void AddWinCleanSheetAsCitizen();
    void AddWinCleanSheetASKovra();
    void AddDirectKovraExitAsMayor();
    void AddSuccessfulVoteCancelAsMayor();
    void AddAllInquirySuccessAsDetective();
    void AddAllSuccessAsProfessional();
    void AddBeautfiulMindSuccess();

    // Counted awards: the code of exactly that count, nothing for 0 or a count past the table.
    void AddSuccessfulHealAsDoctor(int count);
    void AddInquirySuccessAsDetective(int count);
    void AddShotSuccessAsProfessional(int count);
    void AddKovraSilenceAsPsychiatrist(int count);
    void AddSuccessfulKovraShotAsKovra(int count);
    void AddSuccesfulHealAsDrLecter(int count);

private:
    std::vector<std::string> playerActs;
};

}  // namespace BoardGame::Logic
