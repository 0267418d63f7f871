/*
 * Computes layout numbers from the screen aspect, looks up pivots by seat side, and formats or
 * classifies small values for the presenters. The overloads without an aspect read
 * Platform::Screen and pass it to the ones that take it, so the formulas can be run for a chosen
 * aspect. Nothing here keeps state; role names, digits and the countdown colour come from the
 * shared port classes.
 */
#include "match/screen/PresenterUtility.h"

#include <cmath>
#include <cstdio>

#include "match/ports/HudTimerPresenter.h"
#include "match/ports/PortsStaticTexts.h"
#include "match/rules/PlayerRole.h"
#include "platform/core/Screen.h"

namespace BoardGame::Kovra::Screen {

using Platform::Ui::Vector2;
using Logic::SeatSide;

AspectDetails PresenterUtility::GetAspectDetails() { return GetAspectDetails(Platform::Screen::Aspect()); }

AspectDetails PresenterUtility::GetAspectDetails(float aspect)
{
    AspectDetails d;
    d.aspect = aspect;
    // Maps 0.5625 to 0 and 0.75 to 1 without clamping, so 0.65625 gives 0.5 and 0.45 gives -0.6.
    // Callers use values outside 0 to 1 to detect a narrower or wider screen.
    d.t = (aspect - 0.5625f) / (0.75f - 0.5625f);
    return d;
}

PresenterScale PresenterUtility::CalcPresenterScale(float widthMin, float widthMax)
{
    return CalcPresenterScale(widthMin, widthMax, Platform::Screen::Aspect());
}

PresenterScale PresenterUtility::CalcPresenterScale(float widthMin, float widthMax, float aspect)
{
    AspectDetails d = GetAspectDetails(aspect);
    PresenterScale s;
    if (d.aspect < 0.5625f) {
        // Runs from 1 at aspect 0.45 to 1.25 at 0.5625, where it meets the second scale used for
        // wider screens.
        s.first = s.second = 1 + 0.25f * (d.aspect - 0.45f) / (0.5625f - 0.45f);
        s.width = widthMin;
        return s;
    }
    // A shallow V: 1.25 at t = 0 and t = 1, dipping to 1.223 at t = 0.5.
    s.first = 1.223f + 0.027f * 2 * std::fabs(d.t - 0.5f);
    s.second = 1.25f;
    if (d.t > 1) {
        s.width = widthMax;
    } else {
        // k falls from 1.25 at t = 0 to 1 at t = 1, which bends the curve upward while keeping
        // both ends exact. For widths 100 to 200 and t = 0.5, k is 1.125 and the width 156.25.
        float k = 1 + 0.25f * (d.aspect - 0.75f) / (0.5625f - 0.75f);
        s.width = widthMin + k * d.t * (widthMax - widthMin);
    }
    return s;
}

float PresenterUtility::SeatScaleForAspect(float aspect)
{
    if (aspect > 0.56f) return 1;
    // Gives 0.8 at 0.45 and reaches 1 at 0.56, so there is no jump at the threshold.
    return 0.8f + (aspect - 0.45f) / (0.56f - 0.45f) * 0.2f;
}

float PresenterUtility::SeatScaleForAspect() { return SeatScaleForAspect(Platform::Screen::Aspect()); }

float PresenterUtility::CalcHudFooterWidth(float aspectPercent, float transformScale, Vector2 range)
{
    if (aspectPercent > 1) return range.y;
    if (aspectPercent < 0) return range.x;
    // transformScale affects only the blend between the limits: range (100, 200) at 0.5 with scale
    // 1 gives 150.
    return range.x + (range.y - range.x) * aspectPercent * transformScale;
}

Vector2 PresenterUtility::TableTransformsPivot(SeatSide side)
{
    switch (side) {
        case SeatSide::Left: return {-0.165f, 0.45f};
        case SeatSide::Right: return {1.145f, 0.45f};
        case SeatSide::Up: return {0.5f, 0.93f};
        default: return {0.5f, -0.55f};
    }
}

// f stretches just the axis that points away from the seat: Left with f = 2 gives x = -0.8 and
// leaves y at 0.45.
Vector2 PresenterUtility::GetPlayerFrontPivot(SeatSide side, float f)
{
    switch (side) {
        case SeatSide::Left: return {-0.4f * f, 0.45f};
        case SeatSide::Right: return {1.35f * f, 0.45f};
        case SeatSide::Up: return {0.5f, 1.2f * f};
        default: return {0.5f, -0.4f * f};
    }
}

int PresenterUtility::GetColor(float remainPercent)
{
    return Featurs::Timer::HudTimerPresenter::ColorIndexFor(remainPercent);
}

std::string PresenterUtility::TranslateRoleToPersian(Logic::RoleList role)
{
    return Port::PortsStaticTexts::TranslateRoleToPersian(role);
}

std::string PresenterUtility::ConvertToPersianNumber(std::string_view text)
{
    return Port::PortsStaticTexts::ConvertToPersianNumber(text);
}

std::string PresenterUtility::GetPersianTime(float remainTime)
{
    // Drops the fraction and floors at zero, so 75.9 becomes 1:15 and a negative time 0:00.
    int total = std::max(0, static_cast<int>(remainTime));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", total / 60, total % 60);
    return ConvertToPersianNumber(buf);
}

bool PresenterUtility::IsSticker(std::string_view react)
{
    // The search runs inside "01", so "10" counts as a sticker: its order does not occur there.
    return std::string_view("01").find(react) == std::string_view::npos;
}

int PresenterUtility::GetRoleWakeupType(Logic::RoleList role)
{
    return role == Logic::RoleList::NormalKovra || role == Logic::RoleList::Godfather ? 25 : 66;
}

bool PresenterUtility::IsFascist(Logic::RoleList role)
{
    // Keeps values outside the role list away from the traits lookup.
    if (static_cast<int>(role) < 0 || static_cast<int>(role) >= Logic::RoleListCount) return false;
    return Logic::RoleTraitsOf(role).kovraSide;
}

std::string StringExtensionMethod::InsertNewLines(std::string text, int n)
{
    if (n <= 0) return text;
    // The count comes from the original length, while each step of n also passes over inserted
    // characters. "abcdef" with n = 3 gets two insertions, at 3 and 6, and becomes abc\nd\nef.
    size_t insertions = text.size() / static_cast<size_t>(n);
    size_t at = static_cast<size_t>(n);
    for (size_t i = 0; i < insertions && at <= text.size(); ++i) {
        text.insert(at, "\\n");
        at += static_cast<size_t>(n);
    }
    return text;
}

}  // namespace BoardGame::Kovra::Screen
