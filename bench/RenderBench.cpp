// Full redraws of a 10-seat night-and-day table with its HUD, a popup and a long Persian line,
// beside an empty frame of the same size, with the text cache warm and cold, at two sizes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/render/DisplayList.h"
#include "platform/render/Fonts.h"
#include "platform/render/Rasteriser.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using namespace Platform::Render;
using namespace Platform::Ui;

// The root owns the whole tree. The references that Add hands back are used only here, to set each
// widget up, and the caller keeps just the returned pointer. Sizes and positions are in the units
// of the 1080 by 1920 canvas.
std::unique_ptr<Widget> Table()
{
    auto root = std::make_unique<Widget>("Canvas");
    root->Rect().sizeDelta = {1080, 1920};
    auto& background = root->Add<Image>("Background", "NightTable");
    background.Rect().Stretch();
    const char* digits[] = {"۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹", "۱۰"};
    for (int i = 0; i < 10; ++i) {
        auto& seat = root->Add<CanvasGroup>("Seat" + std::to_string(i));
        seat.Rect().sizeDelta = {200, 260};
        // Seats 0 to 4 form the left column and 5 to 9 the right one, with five rows 300 apart.
        // Seat 7 has i % 5 = 2, so it sits at x 380, y 640 - 600 = 40.
        seat.Rect().anchoredPosition = {i < 5 ? -380.0f : 380.0f, 640.0f - 300.0f * (i % 5)};
        seat.Add<Image>("Frame", "SeatFrame").Rect().Stretch();
        auto& ring = seat.Add<Image>("Ring", "TimerRing");
        ring.SetRadialFill();
        // The fill runs from 0.0 at seat 0 to 0.9 at seat 9, so the ten rings all show a different
        // amount.
        ring.SetFillAmount(0.1f * i);
        auto& number = seat.Add<Text>("Number", digits[i]);
        number.Rect().sizeDelta = {60, 50};
        number.Rect().anchoredPosition = {0, -100};
        auto& name = seat.Add<Text>("Name", "بازیکن شماره " + std::string(digits[i]));
        name.peerText = true;
        name.Rect().sizeDelta = {200, 40};
        name.Rect().anchoredPosition = {0, 100};
        seat.Add<Button>("SelectButton").Rect().sizeDelta = {160, 60};
    }
    // Persian with a Latin run inside it, in a box only 960 wide.
    auto& hud = root->Add<Text>("Moderator",
                                "گرداننده: شب فرا رسیده است و همه بازیکنان چشمان خود را می‌بندند تا گرداننده "
                                "نقش‌ها را یکی یکی بیدار کند؛ Kovraها بیدار شوند و هم‌دیگر را بشناسند");
    hud.rightToLeft = true;
    hud.alignment = TextAnchor::UpperRight;
    hud.Rect().sizeDelta = {960, 200};
    hud.Rect().anchoredPosition = {0, 820};
    auto& timer = root->Add<Text>("Countdown", "12");
    timer.Rect().anchoredPosition = {0, -860};
    auto& popup = root->Add<CanvasGroup>("Popup");
    popup.Rect().Stretch();
    auto& dim = popup.Add<Image>("Dim");
    // Black at half alpha, stretched over a popup that is itself stretched over the canvas, so the
    // table case includes one blend of full canvas size.
    dim.color = {0, 0, 0, 0.5f};
    dim.Rect().Stretch();
    auto& panel = popup.Add<Image>("Panel", "PopupPanel");
    panel.Rect().sizeDelta = {800, 500};
    auto& title = panel.Add<Text>("Title", "آیا با درخواست وتو موافقت می‌کنید؟");
    title.rightToLeft = true;
    title.Rect().sizeDelta = {700, 100};
    panel.Add<Button>("Accept").Rect().anchoredPosition = {-150, -180};
    panel.Add<Button>("Decline").Rect().anchoredPosition = {150, -180};
    return root;
}

// state.range(0): width (height is 16:9 of it); range(1): 1 full table, 0 empty; range(2): 1 cold cache.
void BM_Redraw(benchmark::State& state)
{
    // Without fonts the run is marked as an error and left before the timed loop begins.
    Fonts* fonts = Fonts::Shared();
    if (!fonts) {
        state.SkipWithError("fonts missing");
        return;
    }
    const int width = static_cast<int>(state.range(0));
    auto table = Table();
    // Same canvas size as the table, so the gap between the two results is the cost of the
    // widgets.
    auto empty = std::make_unique<Widget>("Canvas");
    empty->Rect().sizeDelta = {1080, 1920};
    const Widget* root = state.range(1) ? table.get() : empty.get();
    // Integer arithmetic: 540 gives 540 x 960 and 1080 gives 1080 x 1920.
    OffscreenTarget target(width, width * 16 / 9, fonts);
    const bool cold = state.range(2) != 0;
    // One untimed draw fills the text cache. Without it the first warm iteration would pay for a
    // cold one.
    target.Draw(CollectDisplayList({root}));
    for (auto _ : state) {
        // The clearing happens inside the timed loop, so its own cost is part of the cold figure.
        if (cold) target.Raster().ClearTextCache();
        // Collecting is part of a frame.
        target.Draw(CollectDisplayList({root}));
    }
    state.SetLabel(std::string(state.range(1) ? "table" : "empty") + (cold ? " cold" : " warm"));
}

// The three lists multiply to 2 x 2 x 2 = 8 runs, the empty frame with a cold cache among them.
BENCHMARK(BM_Redraw)
    ->ArgsProduct({{540, 1080}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
