/*
 * Keeps the popups' wording in one place, with Format filling the slots at run time. A pattern
 * that names {1} needs both arguments, since the second defaults to empty. Being static inline,
 * the strings are defined in the header itself and shared by the files that include it.
 */
#pragma once
// The fixed Persian texts of the match popups. "{0}" and "{1}" are format slots.
#include <string>
#include <string_view>

namespace BoardGame::Kovra::Screen {

struct PopupsStaticTexts {
    static inline const std::string LastInquiryText = "آخرین استعلام: روز {0}";
    static inline const std::string GuessTheRoleOfPlayerPrompt = "نقش بازیکن {0} رو حدس بزن";
    static inline const std::string RoleReportQuestion = "بازیکن چه نقشی را اطلاق کرد؟";
    // Success and failure each come in two wordings: second person for the guesser, third person
    // for the other players.
    static inline const std::string GuessRoleSuccessByYou = "درست حدس زدی";
    static inline const std::string GuessRoleSuccessByOthers = "درست حدس زد";
    static inline const std::string GuessRoleFailByYou = "اشتباه حدس زدی";
    static inline const std::string GuessRoleFailByOthers = "اشتباه حدس زد";
    static inline const std::string InquiryWasPositive = "جواب استعلام مثبت است";
    static inline const std::string InquiryWasNegative = "جواب استعلام منفی است";
    static inline const std::string LastMoveCardChoosePrompt = "یک کارت حرکت آخر انتخاب کن";
    static inline const std::string LastMoveCardChoosingInProgress = "بازیکن شماره {0} درحال انتخاب کارت حرکت آخر است";
    static inline const std::string LastMoveCardWasChosen = "بازیکن شماره {0} کارت حرکت آخر را انتخاب کرد";
    // Shown together with the watch button; the text below goes with that row hidden.
    static inline const std::string NightLog_DieHardRequestedInquiry = "جان سخت استعلام گرفت که خدمتتون عرض میکنم";
    static inline const std::string NightLog_DieHardDidntRequestInquiry = "جان سخت استعلام نگرفت";
    // The slot can take several numbers joined by JoinNumbers, and the verb is plural.
    static inline const std::string NightLog_PlayerWasExecuted = "شماره {0} کشته شدند و جمع ما رو ترک میکنند";
    static inline const std::string NightLog_PlayerWasExecutedBecauseOfBeingOffline =
        "شماره {0} بهدلیل تاخیر در بازگشت به بازی کشته شدند";
    // Has no slot; used as it stands when the killed list is empty.
    static inline const std::string NightLog_NobodyWasExecuted = "کسی کشته نشد!";
    static inline const std::string NightLog_NobodyWasSilenced = "روانشناس به کسی درمان سکوت نداد";
    // Takes a single player number, unlike the executed texts above.
    static inline const std::string NightLog_PlayerWasSilenced = "روانپزشک تصمیم گرفت به شماره {0} سکوت بده!";
    static inline const std::string NightLog_WatchInquiry = "مشاهده استعلام";
    // The slot is the number of tied players, not a player number; the line break splits the text
    // in two.
    static inline const std::string RandomExitWillHappen = "تعداد رایهای {0} نفر برابره\nکار به قرعه مرگ کشید...";
    static inline const std::string ChancellerCandidateStaticText =
        "شما کاندید ریاست جمهوری این دوره شدید. لطفا صدراعظم پیشنهادی خود را انتخاب کنید";
    static inline const std::string ChancellerCandidateToastMessage = "لطفا یک بازیکن را انتخاب کنید";
    static inline const std::string PresidentDiscardCardToastMessage = "ابتدا یک قانون را حذف کنید";
    // {0} is the player number and {1} the party, so the party goes second in Format.
    static inline const std::string AnnouncePlayerPartyGroupToPresident = "شماره {0} در حزب {1} فعالیت می کند.";
    static inline const std::string AnnouncePlayerPartyGroup = " رییس جمهور حزب شماره ی {0} را {1} اعلام  کرد.";
    // Names only the player, since no party was announced.
    static inline const std::string AnnounceNoPartyForPlayer = " رییس جمهور حزب شماره ی {0} را اعلام  نکرد.";
    static inline const std::string AnnounceSelectedPlayerIdToOtherPlayer =
        "رییس جمهور بازیکن {0} را برای استعلام حزب انتخاب کرد ";
    static inline const std::string AnnouncePresidentDidNotSelectAnyPlayer =
        "رییس جمهور کسی را برای استعلام حزب انتخاب نکرد";

    // Replaces every "{0}" and "{1}".
    static std::string Format(std::string_view pattern, std::string_view a, std::string_view b = {});
};

}  // namespace BoardGame::Kovra::Screen
