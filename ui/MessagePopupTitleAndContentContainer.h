/*
 * Holds the fixed Persian texts of the message popups as compile-time strings, read without an
 * instance. Entries that share the suffix after the underscore belong to the same popup, and the
 * prefix tells whether the text is its title, its message or a button caption. The captions also
 * settle what each button must do, so wording and click handlers have to change together.
 */
#pragma once
// Titles, contents and button captions of the message popups. Note that confirmButtonTitle
// is written with the Persian yeh ("تایید"), unlike the popup's default caption.

struct MessagePopupTitleAndContentContainer {
    static constexpr const char* confirmButtonTitle = "تایید";

    // match
    static constexpr const char* title_matchNotSetup = "اختلال در شروع بازی";
    // Tells the player that the wallet's coins are unchanged, so it fits only a match that ended
    // up costing nothing. The leading space is part of the text.
    static constexpr const char* message_matchNotSetup =
        " به دلیل عدم اتصال برخی از بازیکنان لازم است مجددا اقدام به جستجوی بازی کنید. سکه های کیف پولتان ثابت باقی مانده است.";
    static constexpr const char* title_matchTerminate = "اختلال در اجرای بازی";
    // Promises that the match cost returns to the wallet, so it is true only where the cost is
    // refunded.
    static constexpr const char* message_matchTerminate =
        "متاسفانه بازی با اختلال مواجه شده است. هزینه بازی به کیف پول شما باز میگردد.";

    static constexpr const char* title_exitMatch = "خروج از بازی";
    // Warns that leaving forfeits the match, which must agree with how the exit is scored.
    static constexpr const char* message_exitMatch =
        "آیا مطمئن هستید که میخواهید از این بازی خارج شوید؟ با خروج، بازی را واگذار میکنید.";

    // start-up and account
    static constexpr const char* title_microphonepermission = "عدم دسترسی میکروفون";
    // Ties the microphone permission to voice play only, not to playing in general.
    static constexpr const char* message_microphonepermission =
        "برای انجام بازی به صورت صوتی حتما باید به میکروفون دسترسی داده باشید";
    static constexpr const char* title_ExitApp = "خروج از بازی";
    static constexpr const char* message_ExitApp = "آیا میخواهید از بازی خارج شوید؟";
    // Confirm reads "cancel" here and the cancel button reads "exit". The confirm handler
    // therefore has to keep the app open, and the cancel handler has to leave it.
    static constexpr const char* confirmButtonTitle_ExitApp = "انصراف";
    static constexpr const char* cancelButtonTitle_ExitApp = "خروج";
    static constexpr const char* title_ReferralDeepLink = "جایزه دعوت";
    // Says the player's reward is already granted while the friend's follows after a first game,
    // so it belongs after a successful registration.
    static constexpr const char* message_ReferralDeepLink =
        "دعوت شما ثبت شد و جایزه به شما تعلق گرفت. با انجام اولین بازی دوست شما نیز جایزه را دریافت خواهد کرد.";
    static constexpr const char* title_DataError = "خطا در جمع اوری داده ها";
    static constexpr const char* message_DataError = "خطایی در جمع اوری داده ها از سرور رخ داده است";
    // Reads "try again", so confirming is expected to repeat the fetch and not just close the
    // popup.
    static constexpr const char* confirmButtonTitle_DataError = "تلاش دوباره";
    static constexpr const char* title_ForceUpdate = "خطا در ورود به بازی";
    static constexpr const char* message_ForceUpdate =
        "این نسخه پشتیبانی نمیشود، برای دریافت نسخه جدید به لینک زیر مراجعه کنید";
    // Reads "get". No cancel caption is paired with it, unlike HaveNewUpdate below, whose second
    // button lets the player dismiss the offer.
    static constexpr const char* confirmButtonTitle_ForceUpdate = "دریافت";
    static constexpr const char* title_ServerUpdating = "بروز رسانی سرورها";
    static constexpr const char* message_ServerUpdating =
        "به دلیل بروزرسانی سرورها، در این لحظه قادر به انجام بازی نیستید. لطفا چند دقیقه دیگر تلاش کنید.";
    static constexpr const char* title_HaveNewUpdate = "نسخه جدید!";
    static constexpr const char* message_HaveNewUpdate =
        "نسخه جدید بازی منتشر شده! بروزرسانی کنید و از امکانات جدید بازی استفاده کنید!";
    static constexpr const char* confirmButtonTitle_HaveNewUpdate = "دریافت";
    static constexpr const char* cancelButtonTitle_HaveNewUpdate = "بیخیال";
    static constexpr const char* title_CommonConfigGetFailed = "خطا در دریافت اطلاعات پایه";
    static constexpr const char* message_CommonConfigGetFailed =
        "در دریافت اطلاعات مشکلی رخ داده است. لطفا اینترنت خود را بررسی کنید و دوباره به بازی ورود کنید.";
    // Confirm retries and cancel exits, the reverse of ExitApp, where confirm is the button that
    // stays.
    static constexpr const char* confirmButtonTitle_CommonConfigGetFailed = "سعی دوباره";
    // The name begins with a capital C, unlike the other cancel captions, and callers must spell
    // it that way.
    static constexpr const char* CancelButtonTitle_CommonConfigGetFailed = "خروج";

    // shop
    static constexpr const char* title_ShopPurchase = "نتیجه خرید";
    // The success and failure messages both go under title_ShopPurchase.
    static constexpr const char* message_ShopPurchaseSuccessful = " خرید موفقیت امیز بود! ";
    static constexpr const char* message_ShopPurchaseFailed = "متاسفانه خرید با موفقیت انجام نشد! ";
    static constexpr const char* title_LimitedOfferInfo = "پیشنهاد ویژه";
    // The two adjacent literals join into one string, and the \n closing the first is its only
    // line break.
    static constexpr const char* message_LimitedOfferInfo =
        "این پیشنهاد ویژه به تعداد محدود در بازی قرار دارد و بعد از اینکه تعدادش تمام شود، دیگر در دسترس قرار نمی گیرد!\n"
        "کاملا خاص و منحصربفرد !";
    static constexpr const char* message_ReferralRequestError = "خطا در دریافت اطلاعات";
    static constexpr const char* message_OccasionalTimeEnded = "زمان خرید بسته ویژه به پابان رسیده است.";
    static constexpr const char* title_NotEnoughGem = "کمبود الماس";
    static constexpr const char* message_NotEnoughGem = "برای خرید به اندازه کافی الماس ندارید.";
    // Reads "shop", so confirming should lead there. The coin shortage below uses the same caption
    // for the same step.
    static constexpr const char* confirmButtonTitle_NotEnoughGem = "فروشگاه";
    static constexpr const char* title_NotEnoughCoin = "کمبود سکه";
    static constexpr const char* message_NotEnoughCoin = "برای خرید به اندازه کافی سکه ندارید.";
    static constexpr const char* confirmButtonTitle_NotEnoughCoin = "فروشگاه";
    static constexpr const char* title_ClaimPackageFailed = "خطا در دریافت هدیه";
    static constexpr const char* message_ClaimPackageFailed =
        "متاسفانه خطایی در دریافت هدیه شما رخ داد. دوباره تلاش نمایید.";
    // Same wording as confirmButtonTitle but a separate literal, so editing one leaves the other
    // as it is.
    static constexpr const char* confirmButtonTitle_ClaimPackageFailed = "تایید";

    // engagement
    static constexpr const char* title_internetIsntConnected = "اتصال به اینترنت";
    static constexpr const char* message_internetIsntConnected = " خطا در جمع آوری اطلاعات. لطفا دوباره تلاش کنید.";
    static constexpr const char* title_Logout = "تایید خروج";
    static constexpr const char* message_Logout = "آیا خروج از حساب خود را تایید می کنید؟";
    // Like ExitApp, confirm reads "cancel" and keeps the player signed in, while the cancel button
    // carries out the logout.
    static constexpr const char* confirmButtonTitle_Logout = "انصراف";
    static constexpr const char* cancelButtonTitle_Logout = "خروج";
    static constexpr const char* title_AdNotAvailable = "خطای بارگذاری تبلیغ";
    static constexpr const char* message_AdNotAvailable =
        "در حال حاضر امکان دیدن تبلیغ وجود ندارد. لطفا بعدا دوباره تلاش کنید";
    static constexpr const char* title_AdNotSeenCompletely = "خطای تبلیغ";
    static constexpr const char* message_AdNotSeenCompletely = "شما تبلیغ را کامل مشاهده نکردید";
    static constexpr const char* title_AdRewarded = "تبریک!";
    static constexpr const char* message_AdRewarded = "هدیه مشاهده تبلیغ به شما تعلق گرفت";
    static constexpr const char* message_AdRecentlyWatched = "شما به تازگی تبلیغ مشاهده کرده اید";
    // For a reward that could not be given, whereas AdNotSeenCompletely covers an ad that was cut
    // short.
    static constexpr const char* message_AdRewardNotClaimed = "متاسفانه در گرفتن جایزه تبلیغ مشکلی وجود داشت";
    static constexpr const char* title_LogCode = "نتیجه گزارش";
    // Ends with a line break after the words for "report number", so a code appended to it stands
    // on its own line.
    static constexpr const char* message_LogCode = "گزارش شما ثبت شد!  \n  شماره گزارش \n";
    static constexpr const char* title_Leaderboard = "رده بندی";
    static constexpr const char* message_Leaderboard = "جداول رده بندی در بازه مشخص دوباره محاسبه می شوند.";
    static constexpr const char* title_GiftCode = "کد هدیه";
    static constexpr const char* message_GiftCode = "کد شما با موفقیت تایید شد و هدیه شما دریافت شد.";
};
