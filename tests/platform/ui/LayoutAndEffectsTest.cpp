/*
 * Exercises the headless UI: layout groups, text measuring, canvas sorting, skeleton animations
 * and particles. Layout changes take effect only when LayoutRebuilder runs, so those tests set
 * sizes, rebuild and then compare positions. Animations and delayed destruction follow the main
 * loop, which the MainLoop fixture resets around each test. The text measurer and the table of
 * animation lengths are shared by the process and have to be put back after use.
 */
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/Text.h"

using namespace Platform;
using namespace Platform::Ui;

namespace {

void ExpectVec(Vector2 actual, Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

// The widget's rect in its parent, as (left, top) measured from the parent's top-left corner.
Vector2 TopLeftIn(const Widget& w) {
    Vector2 parent = w.Parent()->Size();
    Vector2 min = w.Rect().MinCornerIn(parent);
    // Rect coordinates grow upwards, so the top edge is min.y plus the height, and its distance
    // from the parent's top is what remains. In a parent 100 high, a child 50 high with min.y 30
    // gives 100 - 80 = 20.
    return {min.x, parent.y - (min.y + w.Size().y)};
}

TEST(Layout, FitterOverAHorizontalGroupSizesToItsChildrenAfterARebuild) {
    Widget root("Root");
    root.Rect().sizeDelta = {1000, 1000};
    auto& row = root.Add<HorizontalLayoutGroup>("Row");
    // The order is left, right, top, bottom, as the expected width (10 and 20) and height (5 and
    // 15) below show.
    row.padding = {10, 20, 5, 15};
    row.spacing = 4;
    row.childAlignment = TextAnchor::MiddleLeft;
    row.contentSizeFitter = {FitMode::PreferredSize, FitMode::PreferredSize};
    auto& a = row.Add("A");
    a.Rect().sizeDelta = {100, 50};
    auto& b = row.Add("B");
    b.Rect().sizeDelta = {60, 80};
    b.Rect().pivot = {0, 1};  // the pivot must not shift where a child lands
    auto& hidden = row.Add("Hidden");
    // Large on purpose: if an inactive child were counted, the row would grow by 500 and one more
    // spacing.
    hidden.Rect().sizeDelta = {500, 500};
    hidden.SetActive(false);

    ExpectVec(row.Size(), {100, 100});  // nothing moves before the rebuild
    LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    ExpectVec(row.Size(), {10 + 100 + 4 + 60 + 20, 5 + 80 + 15});
    // Between the paddings there are 100 - 5 - 15 = 80 units, and the child is 50 high, so 15 are
    // left above it.
    ExpectVec(TopLeftIn(a), {10, 5 + 15});  // centred across the row's height
    // The left edge is 10 + 100 + 4 = 114. This child fills the full 80 units, so it starts right
    // at the top padding.
    ExpectVec(TopLeftIn(b), {114, 5});
    ExpectVec(a.Size(), {100, 50});

    // A child made active joins the row at the next rebuild.
    hidden.SetActive(true);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_NEAR(row.Size().x, 10 + 100 + 4 + 60 + 4 + 500 + 20, 1e-3);
}

TEST(Layout, VerticalGroupControllingHeightsUsesTheTextMeasurer) {
    Widget root("Root");
    root.Rect().sizeDelta = {400, 800};
    auto& column = root.Add<VerticalLayoutGroup>("Column");
    column.Rect().sizeDelta = {400, 600};
    column.spacing = 10;
    column.childAlignment = TextAnchor::UpperRight;
    // Only heights are controlled, so the zero heights set below are replaced by the measured ones
    // while the widths stay at 100 and 50.
    column.childControlHeight = true;
    auto& line = column.Add<Text>("Line", "سلام");
    line.fontSize = 20;
    line.Rect().sizeDelta = {100, 0};
    auto& two = column.Add<Text>("Two", "ab\nabcdef");
    two.fontSize = 10;
    two.Rect().sizeDelta = {50, 0};

    // Headless: characters are code points, not UTF-8 bytes.
    ExpectVec(TextMeasurer::PreferredSize(line), {0.55f * 20 * 4, 1.2f * 20});
    // The width comes from the longest line, six characters: 0.55 * 10 * 6 = 33. The two lines
    // give a height of 24.
    ExpectVec(TextMeasurer::PreferredSize(two), {0.55f * 10 * 6, 1.2f * 10 * 2});
    ExpectVec(TextMeasurer::PreferredSize(Text("Empty")), {0, 0});

    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    ExpectVec(line.Size(), {100, 24});
    // Right alignment puts the left edge at 400 - 100 = 300.
    ExpectVec(TopLeftIn(line), {300, 0});
    // The first line is 24 high and the spacing is 10, so the second starts at 34.
    ExpectVec(TopLeftIn(two), {350, 34});

    // The renderer's measurer replaces the headless one, and can be taken back out.
    TextMeasurer::Install([](const Text&) { return Vector2{7, 30}; });
    LayoutRebuilder::ForceRebuildLayoutImmediate(column);
    // The installed measurer reports a height of 30, which moves the second line to 30 + 10 = 40.
    ExpectVec(TopLeftIn(two), {350, 40});
    // The measurer is global, so leaving it installed would change the sizes seen by later tests.
    TextMeasurer::Install({});
    ExpectVec(TextMeasurer::PreferredSize(line), {0.55f * 20 * 4, 1.2f * 20});
}

TEST(Layout, DisabledGroupLeavesChildrenWhereTheyAre) {
    Widget root("Root");
    auto& row = root.Add<HorizontalLayoutGroup>("Row");
    row.enabled = false;
    auto& a = row.Add("A");
    a.Rect().anchoredPosition = {33, 44};
    LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    ExpectVec(a.Rect().anchoredPosition, {33, 44});
}

TEST(Canvas, OverrideSortingAppliesToTheSubtreeOfTheNearestOverridingCanvas) {
    Canvas root("Root");
    auto& seat = root.Add<Canvas>("Seat");
    auto& inner = seat.Add("Inner");
    seat.sortingOrder = 5;
    EXPECT_EQ(Canvas::EffectiveSortingOrder(inner), 0);  // an order without override counts for nothing
    seat.overrideSorting = true;
    EXPECT_EQ(Canvas::EffectiveSortingOrder(inner), 5);
    auto& raised = inner.Add<Canvas>("Raised");
    raised.overrideSorting = true;
    raised.sortingOrder = 9;
    // The nearest overriding canvas wins outright: the leaf gets 9, not 5 and not a sum.
    EXPECT_EQ(Canvas::EffectiveSortingOrder(raised.Add("Leaf")), 9);
}

class MainLoop : public ::testing::Test {
protected:
    void SetUp() override { Loop::Main().Reset(); }
    void TearDown() override {
        Loop::Main().Reset();
        // The lengths live in a static table that outlasts the widgets, so they are cleared here
        // to keep tests independent.
        SkeletonGraphic::ClearAnimationLengths();
    }
};

TEST_F(MainLoop, SkeletonPlaysOnTrackZeroWithLengthsFromTheTable) {
    SkeletonGraphic::SetAnimationLength("like", 2.5);
    SkeletonGraphic::SetAnimationLength("bad", -1);  // refused
    SkeletonGraphic card("Card", "emoji");
    EXPECT_DOUBLE_EQ(card.SetAnimation(0, "like", false), 2.5);
    EXPECT_DOUBLE_EQ(card.SetAnimation(0, "unknown", false), SkeletonGraphic::DefaultLength);
    EXPECT_DOUBLE_EQ(SkeletonGraphic::AnimationLength("bad"), SkeletonGraphic::DefaultLength);
    // Only track 0 is played. Another track returns a length of 0 and is left out of Played.
    EXPECT_DOUBLE_EQ(card.SetAnimation(1, "like", true), 0);
    EXPECT_EQ(card.Played(), (std::vector<std::string>{"like", "unknown"}));
    EXPECT_EQ(card.CurrentAnimation(), "unknown");

    card.SetAnimation(0, "like", false);
    // The animation lasts 2.5 seconds, so 2.4 falls just short and the next step, to 2.6, passes
    // it.
    Loop::Main().Advance(2.4);
    EXPECT_FALSE(card.IsComplete());
    Loop::Main().Advance(0.2);
    EXPECT_TRUE(card.IsComplete());
    EXPECT_EQ(card.CurrentAnimation(), "like");
    card.SetAnimation(0, "Heal", true);
    Loop::Main().Advance(5);
    // A looping animation does not become complete, however long it runs.
    EXPECT_FALSE(card.IsComplete());
    EXPECT_TRUE(card.Plays().back().loop);

    card.material.SetTexture(1, "face");
    EXPECT_EQ(card.material.GetTexture(1), "face");
    EXPECT_EQ(card.material.GetTexture(0), "");
    EXPECT_EQ(card.material.GetTexture(7), "");
}

TEST_F(MainLoop, ParticlesFromATemplateAreDestroyedAfterTheirDelay) {
    Widget parent("Glows");
    ParticleTemplate green{"GreenGlow", {0, 1, 0, 1}, true};
    auto& glow = ParticleSystem::Instantiate(green, parent);
    EXPECT_EQ(glow.Name(), "GreenGlow");
    // The template's instance starts inactive, so it has to be activated before it is played.
    EXPECT_FALSE(glow.ActiveSelf());
    glow.SetActive(true);
    glow.Play();
    EXPECT_TRUE(glow.IsPlaying());

    DestroyAfter(glow, 10);
    // Stops just short of the 10-second delay; the following 0.2 carries the clock past it. The
    // reference to the widget must not be used after that.
    Loop::Main().Advance(9.9);
    EXPECT_EQ(parent.ChildCount(), 1u);
    Loop::Main().Advance(0.2);
    EXPECT_EQ(parent.ChildCount(), 0u);

    // Destroyed earlier by its owner: the delayed destruction finds nothing to do.
    auto& second = ParticleSystem::Instantiate(green, parent);
    DestroyAfter(second, 1);
    parent.DestroyChildren();
    Loop::Main().Advance(2);
    EXPECT_EQ(parent.ChildCount(), 0u);
}

}  // namespace
