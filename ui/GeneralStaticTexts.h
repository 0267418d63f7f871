/*
 * Holds only pointers to string literals, which live as long as the program, so they can be kept
 * without copying.
 */
#pragma once
// Shared Persian texts of the meta screens. Confirm keeps the Arabic yeh ("تاييد").

struct GeneralStaticTexts {
    static constexpr const char* Confirm = "تاييد";
    static constexpr const char* Close = "بستن";
    static constexpr const char* Day = "روز";
    static constexpr const char* Night = "شب";
    static constexpr const char* Hour = "ساعت";
    static constexpr const char* Minute = "دقیقه";
    static constexpr const char* Second = "ثانیه";
    static constexpr const char* And = "و";
    static constexpr const char* RetryingConnection = "در حال برقراری ارتباط با سرور";
    // The text still contains the {0} placeholder, which the user of the constant has to replace:
    // 5 gives "X 5".
    static constexpr const char* CountUpper = "X {0}";
    static constexpr const char* CountLower = "x {0}";
    static constexpr const char* Watch = "تماشا";
    static constexpr const char* PurchaseSucceeded = "خرید با موفقیت انجام شد!";
    static constexpr const char* Purchased = "خریداری شده";
};
