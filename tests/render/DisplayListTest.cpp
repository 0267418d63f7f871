// The display list of widget trees built here: where things are, in what order, how faded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/render/DisplayList.h"
#include "platform/render/Fonts.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

using namespace Platform::Render;
using namespace Platform::Ui;

// Extents in canvas coordinates, where y grows downwards, so top is the smaller y.
struct Box {
    float left, top, right, bottom;
};

// Starts from the first corner instead of zero, since a zero start would stretch the box to the
// canvas origin. For a rotated item the result is the upright box around it, larger than the item
// itself.
Box Bounds(const DrawItem& item)
{
    auto c = item.Corners();
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (auto p : c) {
        b.left = std::min(b.left, p.x), b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x), b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

// Edges that touch count as inside, and the 0.01 slack absorbs float rounding. The seat numbers
// need this, as they share their seat's bottom edge.
bool Inside(const Box& in, const Box& out)
{
    return in.left >= out.left - 0.01f && in.right <= out.right + 0.01f && in.top >= out.top - 0.01f &&
           in.bottom <= out.bottom + 0.01f;
}

// A screen-sized root, as the match screen's canvas is.
struct Screen {
    // Owns the whole tree, so widget references taken in a test stay usable only while its Screen
    // lives.
    std::unique_ptr<Widget> root = std::make_unique<Widget>("Canvas");
    Screen() { root->Rect().sizeDelta = {1080, 1920}; }
    // Collects anew on each call. Tests that change a widget after taking a list call this again
    // to see the effect.
    DisplayList List() const { return CollectDisplayList({root.get()}); }
};

TEST(DisplayListTest, SeatTablePlacesEveryNumberInItsSeat)
{
    Screen screen;
    auto& table = screen.root->Add("Seats");
    table.Rect().Stretch();
    const char* digits[] = {"۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹", "۱۰"};
    for (int i = 0; i < 10; ++i) {
        auto& seat = table.Add<Image>("Seat" + std::to_string(i), "SeatFrame");
        // Positions are offsets from the parent's centre with y upwards. Seat0 at (-380, 600) is
        // centred at canvas (160, 360), so it covers x 70 to 250 and y 250 to 470. Rows are 280
        // apart and seats 220 high, leaving 60 between them.
        seat.Rect().sizeDelta = {180, 220};
        // Two columns of five, as a table of ten sits.
        seat.Rect().anchoredPosition = {i < 5 ? -380.0f : 380.0f, 600.0f - 280.0f * (i % 5)};
        auto& number = seat.Add<Text>("Number", digits[i]);
        // Anchored along the seat's bottom edge with the pivot at its own bottom, the label is as
        // wide as the seat, 180, and rises 50 from that edge. A centred pivot would put half of it
        // below the seat.
        number.Rect().anchorMin = {0, 0};
        number.Rect().anchorMax = {1, 0};
        number.Rect().pivot = {0.5f, 0};
        number.Rect().sizeDelta = {0, 50};
    }
    const DisplayList list = screen.List();
    for (int i = 0; i < 10; ++i) {
        const std::string seatPath = "Canvas/Seats/Seat" + std::to_string(i);
        const DrawItem* seat = list.First(seatPath);
        const DrawItem* number = list.First(seatPath + "/Number");
        // Stops the test here because the lines below dereference both pointers.
        ASSERT_TRUE(seat && number) << i;
        EXPECT_EQ(number->kind, Primitive::Text);
        EXPECT_EQ(number->text, digits[i]);
        EXPECT_TRUE(Inside(Bounds(*number), Bounds(*seat))) << i;
        // The number sits at the bottom edge of its seat (y grows downwards on the canvas).
        EXPECT_NEAR(Bounds(*number).bottom, Bounds(*seat).bottom, 0.01f);
    }
    // Left column on the left half, right column on the right half.
    EXPECT_LT(Bounds(*list.First("Canvas/Seats/Seat0")).right, 540);
    // Seat9 is centred at x = 540 + 380 = 920, so its left edge is at 830.
    EXPECT_GT(Bounds(*list.First("Canvas/Seats/Seat9")).left, 540);
    EXPECT_LT(Bounds(*list.First("Canvas/Seats/Seat0")).top, Bounds(*list.First("Canvas/Seats/Seat1")).top);

    // Named sprites take the art asset's stand-in colour once it is installed.
    const Color picked = list.First("Canvas/Seats/Seat0")->color;
    SetStandInColours({{"SeatFrame", Color{0.8f, 0.1f, 0.1f, 1}}});
    // The list is a temporary that ends with this statement, so the colour is copied out and no
    // pointer from First is kept.
    const Color art = screen.List().First("Canvas/Seats/Seat0")->color;
    // The installed colours are shared state outside the Screen. Emptying them brings back the
    // colour picked for the name, as the last check shows, and keeps later tests unaffected.
    SetStandInColours({});
    EXPECT_EQ(art, (Color{0.8f, 0.1f, 0.1f, 1}));
    EXPECT_EQ(screen.List().First("Canvas/Seats/Seat0")->color, picked);
}

TEST(DisplayListTest, FadesFillsAndTurns)
{
    Screen screen;
    auto& seat = screen.root->Add<CanvasGroup>("Seat");
    seat.SetAlpha(0.5f);
    auto& shadow = seat.Add<Image>("Shadow");
    shadow.color = Color{0, 0, 0, 0.4f};
    auto& ring = screen.root->Add<Image>("Ring", "TimerRing");
    ring.SetRadialFill();
    ring.SetFillAmount(0.25f);
    auto& bar = screen.root->Add<Image>("Bar");
    // Passing false makes the bar fill from its far end, which the list reports as fillFromEnd.
    bar.SetHorizontalFill(false);
    bar.SetFillAmount(0.5f);
    auto& card = screen.root->Add<Image>("Card", "CardBack");
    card.Rect().sizeDelta = {200, 300};
    card.Rect().localEulerAngles.z = 30;
    auto& flipped = screen.root->Add<Image>("Flipped", "CardBack");
    // Half a turn about the y axis shows the picture from behind, so the item must come out
    // mirrored, unlike the card turned about z.
    flipped.Rect().localEulerAngles.y = 180;
    auto& hidden = screen.root->Add<Image>("Hidden");
    hidden.SetActive(false);
    // The label is active in its own right; it must drop out of the list only because its parent
    // is inactive.
    hidden.Add<Text>("Label", "x");

    const DisplayList list = screen.List();
    const DrawItem* dim = list.First("Canvas/Seat/Shadow");
    ASSERT_TRUE(dim);
    EXPECT_FLOAT_EQ(dim->color.a, 0.4f * 0.5f) << "the shadow's 0.4 times the group's alpha";

    const DrawItem* pie = list.First("Canvas/Ring");
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->kind, Primitive::RadialFill);
    EXPECT_FLOAT_EQ(pie->fill * 360, 90);

    const DrawItem* half = list.First("Canvas/Bar");
    ASSERT_TRUE(half);
    EXPECT_EQ(half->kind, Primitive::HorizontalFill);
    EXPECT_TRUE(half->fillFromEnd);

    const DrawItem* turned = list.First("Canvas/Card");
    ASSERT_TRUE(turned);
    EXPECT_NEAR(turned->RotationDegrees(), 30, 1e-3);
    // Corners go round the quad, so 0 to 1 is the 200 side and 0 to 3 the 300 side. At 30 degrees
    // the ends of the 200 side differ in height by 200 * sin 30 = 100, well above the 50 asked
    // for.
    auto c = turned->Corners();
    // A rotated quad: its top edge is no longer level, its sides keep their lengths.
    EXPECT_GT(std::fabs(c[0].y - c[1].y), 50);
    EXPECT_NEAR(std::hypot(c[1].x - c[0].x, c[1].y - c[0].y), 200, 1e-2);
    EXPECT_NEAR(std::hypot(c[3].x - c[0].x, c[3].y - c[0].y), 300, 1e-2);
    EXPECT_FALSE(turned->Mirrored());
    ASSERT_TRUE(list.First("Canvas/Flipped"));
    EXPECT_TRUE(list.First("Canvas/Flipped")->Mirrored());

    EXPECT_EQ(list.IndexOf("Canvas/Hidden"), -1);
    EXPECT_EQ(list.IndexOf("Canvas/Hidden/Label"), -1);
}

TEST(DisplayListTest, PopupDrawsAboveSeatsAndTakesTheClick)
{
    Screen screen;
    auto& seat = screen.root->Add<Button>("Seat");
    seat.Rect().sizeDelta = {200, 200};
    int seatClicks = 0;
    seat.onClick.AddListener([&] { ++seatClicks; });
    auto& popup = screen.root->Add<CanvasGroup>("Popup");
    popup.Rect().Stretch();
    auto& dim = popup.Add<Button>("Background");
    dim.Rect().Stretch();
    int dimClicks = 0;
    dim.onClick.AddListener([&] { ++dimClicks; });
    auto& panel = popup.Add<Image>("Panel");
    // With the offset of -600 below, the panel is centred at canvas (540, 960 + 600 = 1560) and
    // covers x 240 to 840 and y 1360 to 1760. It therefore misses the seat, which covers 440 to
    // 640 by 860 to 1060.
    panel.Rect().sizeDelta = {600, 400};
    panel.Rect().anchoredPosition = {0, -600};

    const Vector2 centre{540, 960};
    DisplayList list = screen.List();
    // Later siblings are drawn later, and the topmost item under the point is the one that gets
    // the press.
    EXPECT_GT(list.IndexOf("Canvas/Popup/Background"), list.IndexOf("Canvas/Seat"));
    // Over the seat, the popup's dimmed background takes the click.
    EXPECT_EQ(ClickAt(list, centre), "Canvas/Popup/Background");
    EXPECT_EQ(dimClicks, 1);
    EXPECT_EQ(seatClicks, 0);
    // The panel is a picture, not a button: it absorbs the press.
    EXPECT_EQ(HitTest(list, {540, 1560}).target, &panel);
    EXPECT_EQ(ClickAt(list, {540, 1560}), "");

    // A group that lets raycasts through leaves the seat reachable.
    popup.blocksRaycasts = false;
    // The flag was changed after the first list was taken. It stays off to the end, so the
    // stretched Background does not catch the final press at (5, 5) either.
    list = screen.List();
    EXPECT_EQ(ClickAt(list, centre), "Canvas/Seat");
    EXPECT_EQ(seatClicks, 1);
    // Outside everything nothing is hit.
    EXPECT_EQ(HitTest(list, {5, 5}).target, nullptr);
}

TEST(DisplayListTest, OverrideSortingCanvasDrawsLastAndStandInsShowTheirMeaning)
{
    Screen screen;
    auto& seats = screen.root->Add("Seats");
    for (int i = 0; i < 3; ++i) seats.Add<Canvas>("Seat" + std::to_string(i)).Add<Image>("Frame");
    auto& raised = *seats.Find<Canvas>("Seat1");
    // Lifts Seat1 and its contents out of tree order. Its frame has to come after Seat2 and also
    // after the hammer and role card, which are added to the root later.
    raised.overrideSorting = true;
    raised.sortingOrder = 5;
    auto& glow = seats.Find("Seat2")->Add<ParticleSystem>("Glow", ParticleTemplate{"SeatGlow", {1, 0.8f, 0.2f, 1}});
    auto& hammer = screen.root->Add<SkeletonGraphic>("Hammer", "hammer");
    hammer.SetAnimation(0, "hit", false);
    auto& card = screen.root->Add<SkeletonGraphic>("RoleCard", "card");
    // The texture name in slot 1 is what the role card shows as its text, while the hammer shows
    // the name of its animation. Neither shows its skeleton name.
    card.material.SetTexture(1, "شهروند ساده");

    DisplayList list = screen.List();
    EXPECT_EQ(list.items.back().path, "Canvas/Seats/Seat1/Frame") << "the raised seat is drawn last";
    EXPECT_LT(list.IndexOf("Canvas/Seats/Seat0/Frame"), list.IndexOf("Canvas/Seats/Seat2/Frame"));
    EXPECT_EQ(list.IndexOf("Canvas/Seats/Seat2/Glow"), -1) << "a stopped effect draws nothing";
    glow.Play();
    list = screen.List();
    ASSERT_TRUE(list.First("Canvas/Seats/Seat2/Glow"));
    EXPECT_EQ(list.First("Canvas/Seats/Seat2/Glow")->kind, Primitive::Halo);

    // Holds the list by reference, so it reads the one collected after Play. One widget may give
    // several items, and only the text ones are compared.
    auto texts = [&](const std::string& path) {
        std::vector<std::string> out;
        for (const auto* item : list.Of(path))
            if (item->kind == Primitive::Text) out.push_back(item->text);
        return out;
    };
    EXPECT_EQ(texts("Canvas/Hammer"), std::vector<std::string>{"hit"});
    EXPECT_EQ(texts("Canvas/RoleCard"), std::vector<std::string>{"شهروند ساده"});
}

TEST(DisplayListTest, LayoutGroupPlacesTextsAsTheirMeasuredWidthsNeed)
{
    Fonts* fonts = Fonts::Shared();
    ASSERT_TRUE(fonts);
    // The measurer is global. No ASSERT stands between this call and its removal below, so an
    // early return cannot leave it installed for other tests.
    InstallTextMeasurer(*fonts);
    Screen screen;
    auto& row = screen.root->Add<HorizontalLayoutGroup>("Row");
    row.Rect().sizeDelta = {1000, 80};
    row.spacing = 10;
    row.childControlWidth = true;
    // Narrow and wide letters: the headless estimate gives both the same width.
    auto& narrow = row.Add<Text>("Narrow", "iiiiiiii");
    auto& wide = row.Add<Text>("Wide", "WWWWWWWW");
    auto& after = row.Add<Text>("After", "x");
    // The children get their widths from the group during this rebuild, so it must come after the
    // texts are added and before any size is read.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*screen.root);
    const float narrowWidth = narrow.Size().x, wideWidth = wide.Size().x;
    Platform::Ui::TextMeasurer::Install({});

    EXPECT_GT(wideWidth, 2 * narrowWidth);
    TextLayout layout(*fonts);
    TextStyle style = StyleOf(wide, {0, 0});
    // The group gives the text its measured width rounded up to a whole unit, hence the ceil.
    EXPECT_NEAR(wideWidth, std::ceil(layout.Layout("WWWWWWWW", style).width), 0.01f);
    const DisplayList list = screen.List();
    // From the left edge of Narrow to that of After lie both texts and two spacings of 10.
    const float gap = Bounds(*list.First("Canvas/Row/After")).left - Bounds(*list.First("Canvas/Row/Narrow")).left;
    EXPECT_NEAR(gap, narrowWidth + 10 + wideWidth + 10, 0.05f);
}

}  // namespace
