/*
 * Holds compile-time text constants and nothing that runs, so other code can name an act instead
 * of spelling its code by hand.
 */
#pragma once
// The act codes the game server maps to achievements. The codes are fixed on the server side,
// irregular ones included ("pss1-a" beside "pss-b").
#include <string_view>

namespace BoardGame::Logic {

// The struct only serves as a scope, since it has no per-object data and need not be created. A
// constexpr static member is implicitly inline, so several sources can include this header without
// clashing definitions.
struct ActsData {
    // In the numbered families the digit in the name picks the suffix letter: 1 gives "-a", 2
    // gives "-b", so doctorHeal5 is "dsh-e".
    static constexpr std::string_view doctorHeal1 = "dsh-a";
    static constexpr std::string_view doctorHeal2 = "dsh-b";
    static constexpr std::string_view doctorHeal3 = "dsh-c";
    static constexpr std::string_view doctorHeal4 = "dsh-d";
    static constexpr std::string_view doctorHeal5 = "dsh-e";
    static constexpr std::string_view kovraSilence1 = "mssap-a";
    static constexpr std::string_view kovraSilence2 = "mssap-b";
    static constexpr std::string_view professionalShot1 = "pss1-a";
    static constexpr std::string_view professionalShot2 = "pss-b";
    static constexpr std::string_view professionalShot3 = "pss-c";
    static constexpr std::string_view professionalShot4 = "pss-d";
    static constexpr std::string_view detectiveInquiry1 = "dsi-a";
    static constexpr std::string_view detectiveInquiry2 = "dsi-b";
    static constexpr std::string_view detectiveInquiry3 = "dsi-c";
    // The longest family, with seven steps from "-a" to "-g".
    static constexpr std::string_view successfulShotKovra1 = "ssam-a";
    static constexpr std::string_view successfulShotKovra2 = "ssam-b";
    static constexpr std::string_view successfulShotKovra3 = "ssam-c";
    static constexpr std::string_view successfulShotKovra4 = "ssam-d";
    static constexpr std::string_view successfulShotKovra5 = "ssam-e";
    static constexpr std::string_view successfulShotKovra6 = "ssam-f";
    static constexpr std::string_view successfulShotKovra7 = "ssam-g";
    static constexpr std::string_view successfulHealDrLecter1 = "shadl-a";
    static constexpr std::string_view successfulHealDrLecter2 = "shadl-b";
    static constexpr std::string_view successfulHealDrLecter3 = "shadl-c";
    static constexpr std::string_view successfulHealDrLecter4 = "shadl-d";
    static constexpr std::string_view successfulHealDrLecter5 = "shadl-e";
    static constexpr std::string_view successfulHealDrLecter6 = "shadl-f";
    // From here on a code stands alone, without a step suffix.
    static constexpr std::string_view successBeautifulMind = "sbfm";
    // This code and the next differ only in their last letter, "c" or "m", as do the two
    // clean-sheet codes; a swapped letter still compiles and reports the other side's act.
    static constexpr std::string_view winHandShakeCitizen = "whac";
    static constexpr std::string_view winHandShakeKovra = "wham";
    static constexpr std::string_view winCleanSheetCitizen = "wcsac";
    static constexpr std::string_view winCleanSheetKovra = "wcsam";
    static constexpr std::string_view directKovraExitMayor = "dmeam";
    static constexpr std::string_view successfulCancelVotMayor = "scvam";
    static constexpr std::string_view allInquirySuccessDetective = "aisad";
    static constexpr std::string_view allShotSuccessProfessional = "assap";
};

}  // namespace BoardGame::Logic
