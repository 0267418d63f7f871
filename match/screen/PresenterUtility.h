#pragma once
// Helpers the match screen's presenters share: screen-aspect scaling, the colour and pivot
// tables, Persian digits and role names, the react-or-sticker test and the hidden-side test.
#include <string>
#include <string_view>

#include "match/rules/InGameStaticConfigs.h"
#include "match/rules/RoleList.h"
#include "platform/ui/Color.h"
#include "platform/ui/Vector2.h"

namespace BoardGame::Kovra::Screen {

struct AspectDetails {
    float breakpoints[4] = {0.45f, 0.5625f, 0.65625f, 0.75f};
    float aspect = 0;  // width / height
    float t = 0;       // (aspect - 0.5625) / (0.75 - 0.5625)
};

struct PresenterScale {
    float first = 1;
    float second = 1;
    float width = 0;
};

struct PresenterUtility {
    using Color = Platform::Ui::Color;
    static constexpr Color green{0.05f, 0.65f, 0.04f, 1};
    static constexpr Color blue{0.357f, 0.72f, 0.68f, 1};
    static constexpr Color yellow{0.9f, 0.73f, 0.015f, 1};
    static constexpr Color orange{1, 0.486f, 0.027f, 1};
    static constexpr Color red{0.937f, 0.02f, 0.023f, 1};
    static constexpr Color gray{0.5f, 0.5f, 0.5f, 1};
    static constexpr Color darkGold{0.965f, 0.745f, 0, 1};
    static constexpr Color colorSequence[4] = {green, yellow, orange, red};

    // From Platform::Screen, or from a given aspect.
    static AspectDetails GetAspectDetails();
    static AspectDetails GetAspectDetails(float aspect);
    static PresenterScale CalcPresenterScale(float widthMin, float widthMax);
    static PresenterScale CalcPresenterScale(float widthMin, float widthMax, float aspect);
    // The seat scale for the screen's aspect (1 when wider than 0.56).
    static float SeatScaleForAspect(float aspect);
    static float SeatScaleForAspect();
    static float CleanFuckingArtTeamShits() { return SeatScaleForAspect(); }  // the documented name
    static float CalcHudFooterWidth(float aspectPercent, float transformScale, Platform::Ui::Vector2 range);
    static Platform::Ui::Vector2 GetPlayerFrontPivot(Logic::SeatSide side, float increaseRange);
    static Platform::Ui::Vector2 TableTransformsPivot(Logic::SeatSide side);

    // The index into colorSequence for a remaining fraction (the HUD countdown's one rule).
    static int GetColor(float remainPercent);
    static std::string TranslateRoleToPersian(Logic::RoleList role);
    static std::string ConvertToPersianNumber(std::string_view text);
    static std::string PersianNumber(int n) { return ConvertToPersianNumber(std::to_string(n)); }
    // Minutes and seconds ("m:ss") in Persian digits.
    static std::string GetPersianTime(float remainTime);
    // True unless the text "01" contains the react ("0", "1", "01" and "" are reacts).
    static bool IsSticker(std::string_view react);
    static int GetRoleWakeupType(Logic::RoleList role);
    // Whether the role belongs to the hidden side of either rule set.
    static bool IsFascist(Logic::RoleList role);
};

struct StringExtensionMethod {
    // Inserts a backslash and the letter n every newLineIndex characters of the growing text.
    static std::string InsertNewLines(std::string text, int newLineIndex);
};

}  // namespace BoardGame::Kovra::Screen
