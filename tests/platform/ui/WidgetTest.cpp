/*
 * Checks widget behaviour without a screen: path lookup, clicks, anchors, toggle groups, value
 * clamping, text filtering, scrolling and animator triggers. Tests built on WidgetTree share a
 * tree held by the global UiRoot, made before each test and cleared after it, while the plain
 * tests own their widgets as locals and never touch UiRoot. Most follow one path: arrange widgets,
 * attach listeners that record into a local vector or counter, act, then compare both the final
 * state and the exact order of reports. Listeners capture those locals by reference, so the
 * recorders must outlive the last call that can fire them.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/Debug.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

using namespace Platform;
using namespace Platform::Ui;

namespace {

// Canvas
//   Popup (CanvasGroup)
//     Title (Text)
//     OkButton (Button)
//     Panel
//       Inner (Button)
//   Popup (a second one of the same name)
//     Other (Button)
class WidgetTree : public ::testing::Test {
protected:
    // Also called by hand between table cases, so it resets the counter and reassigns each pointer
    // instead of relying on the field initialisers. Both buttons raise the same counter.
    void SetUp() override {
        clicks = 0;
        canvas = &UiRoot::Create("Canvas");
        popup = &canvas->Add<CanvasGroup>("Popup");
        title = &popup->Add<Text>("Title", "تاييد خرید");
        ok = &popup->Add<Button>("OkButton");
        panel = &popup->Add("Panel");
        inner = &panel->Add<Button>("Inner");
        canvas->Add("Popup").Add<Button>("Other");
        ok->onClick.AddListener([this] { ++clicks; });
        inner->onClick.AddListener([this] { ++clicks; });
    }
    // After this the fixture's pointers must not be used until SetUp has assigned them again.
    void TearDown() override { UiRoot::Clear(); }

public:
    // These are public because the click cases reach them through a WidgetTree&. Each TEST_F body
    // belongs to a derived class, and C++ does not let a derived class touch protected members
    // through a reference to its base.
    Widget* canvas = nullptr;
    CanvasGroup* popup = nullptr;
    Text* title = nullptr;
    Button* ok = nullptr;
    Widget* panel = nullptr;
    Button* inner = nullptr;
    int clicks = 0;
};

// Lookup settles on the first child that matches each segment and does not go back to try a
// sibling. "Canvas/Popup/Other" therefore fails, although the second Popup does hold an Other.
// Empty segments make the whole path fail rather than being skipped.
TEST_F(WidgetTree, FindsByPathAndRefusesMalformedPaths) {
    struct Case {
        std::string path;
        bool found;
        const char* name;
    };
    const Case cases[] = {
        {"Canvas", true, "Canvas"},
        {"Canvas/Popup/OkButton", true, "OkButton"},
        {"Canvas/Popup/Panel/Inner", true, "Inner"},
        {"Canvas/Popup/Other", false, ""},  // the first "Popup" wins
        {"Canvas/Popup/Missing", false, ""},
        {"Canvas//OkButton", false, ""},
        {"Canvas/Popup/", false, ""},
        {std::string(1, '/') + "Canvas", false, ""},  // a leading separator
        {"", false, ""},
        {"Nowhere/Popup", false, ""},
        {"Canvas/Popup/OkButton/Deeper", false, ""},
    };
    for (const Case& c : cases) {
        Widget* w = UiRoot::Find(c.path);
        EXPECT_EQ(w != nullptr, c.found) << c.path;
        // A wrong result has already been reported by the check above; this guard keeps a null
        // result from being dereferenced, so the remaining cases still run.
        if (w && c.found) {
            EXPECT_EQ(w->Name(), c.name) << c.path;
        }
    }
    EXPECT_EQ(ok->Path(), "Canvas/Popup/OkButton");
    EXPECT_EQ(UiRoot::Find(ok->Path()), ok);
    // A lookup from a widget starts at its children, so the path leaves out the popup's own name.
    EXPECT_EQ(popup->Find<Button>("Panel/Inner"), inner);
    EXPECT_EQ(UiRoot::Find<Text>("Canvas/Popup/OkButton"), nullptr);  // wrong type
}

// A button takes a click only if it and its ancestors are active, it is interactable, and its
// group both allows interaction and blocks raycasts. Alpha plays no part: a group at alpha 0 still
// lets the click through.
TEST_F(WidgetTree, ClickReachesOnlyActiveInteractableButtons) {
    struct Case {
        const char* what;
        std::function<void(WidgetTree&)> arrange;
        bool clicks;
    };
    const Case cases[] = {
        {"plain", [](WidgetTree&) {}, true},
        {"button inactive", [](WidgetTree& t) { t.inner->SetActive(false); }, false},
        {"parent inactive", [](WidgetTree& t) { t.panel->SetActive(false); }, false},
        {"root inactive", [](WidgetTree& t) { t.canvas->SetActive(false); }, false},
        {"not interactable", [](WidgetTree& t) { t.inner->interactable = false; }, false},
        {"group not interactable", [](WidgetTree& t) { t.popup->interactable = false; }, false},
        {"group blocks no raycasts", [](WidgetTree& t) { t.popup->blocksRaycasts = false; }, false},
        {"group invisible but live", [](WidgetTree& t) { t.popup->SetAlpha(0); }, true},
    };
    for (const Case& c : cases) {
        // Each case changes the tree, so it gets a fresh one with the counter back at 0. Without
        // this the first deactivated widget would spoil the cases after it, and the expected count
        // of 1 or 0 would not hold per case.
        TearDown();
        SetUp();
        c.arrange(*this);
        // Lookup by path has to find inactive widgets too, or the assertion below would stop the
        // test at the second case.
        auto* button = UiRoot::Find<Button>("Canvas/Popup/Panel/Inner");
        ASSERT_NE(button, nullptr) << c.what;
        EXPECT_EQ(button->Click(), c.clicks) << c.what;
        EXPECT_EQ(clicks, c.clicks ? 1 : 0) << c.what;
    }
}

// Four listeners run in the order added: the counter from SetUp, the one that throws, the one that
// destroys the popup, and the last counter. The exception must not reach the caller or stop the
// others, and the button being clicked is itself gone before the fourth runs.
TEST_F(WidgetTree, ListenerMayDestroyItsOwnPopupAndAThrowingListenerIsLogged) {
    LogCapture log;
    int after = 0;
    ok->onClick.AddListener([] { throw std::runtime_error("broken handler"); });
    ok->onClick.AddListener([this] { UiRoot::Find("Canvas")->DestroyChild(*popup); });
    ok->onClick.AddListener([&after] { ++after; });
    EXPECT_TRUE(ok->Click());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(after, 1);  // listeners after the one that closed the popup still run
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken handler"));
    // The fixture's pointers into the destroyed popup are dead by now, so the check goes by path.
    // "Canvas/Popup" now leads to the second Popup, which has no OkButton.
    EXPECT_EQ(UiRoot::Find("Canvas/Popup/OkButton"), nullptr);
}

TEST_F(WidgetTree, PersianTextIsKeptByteForByte) {
    // Must match the title given in SetUp exactly. The first word is spelt with the Arabic yeh and
    // the second with the Persian one, so a setter that unified the two letters would fail here.
    const std::string persian = "تاييد خرید";
    EXPECT_EQ(title->GetText(), persian);
    title->SetText("۱۲۳ سکه");
    EXPECT_EQ(UiRoot::Find<Text>("Canvas/Popup/Title")->GetText(), "۱۲۳ سکه");
}

TEST(RectTransform, SizeAndCornerFollowAnchorsAndPivot) {
    Widget root("Canvas");
    root.Rect().sizeDelta = {1080, 1920};
    Widget& bar = root.Add("Bar");
    bar.Rect().anchorMin = {0, 1};
    bar.Rect().anchorMax = {1, 1};
    bar.Rect().pivot = {0.5f, 1};
    bar.Rect().sizeDelta = {-40, 200};
    bar.Rect().anchoredPosition = {0, -10};
    // The size is the anchor span times the parent's size, plus sizeDelta: 1 * 1080 - 40 = 1040
    // wide, and 0 * 1920 + 200 = 200 high.
    EXPECT_EQ(bar.Size(), (Vector2{1040, 200}));
    // The pivot lands at x = 540 and y = 1920 - 10 = 1910, with y growing upwards. Taking off the
    // pivot's share of the size gives 540 - 0.5 * 1040 = 20 and 1910 - 1 * 200 = 1710.
    EXPECT_EQ(bar.Rect().MinCornerIn(root.Size()), (Vector2{20, 1710}));
    Widget& icon = bar.Add("Icon");
    icon.Rect().Stretch();
    EXPECT_EQ(icon.Size(), bar.Size());
}

TEST(Toggle, GroupKeepsOneOnAndReportsEachChange) {
    Widget root("Canvas");
    auto& group = root.Add<ToggleGroup>("Tabs");
    auto& a = root.Add<Toggle>("A", true);
    auto& b = root.Add<Toggle>("B");
    a.SetGroup(&group);
    b.SetGroup(&group);
    std::vector<std::string> changes;
    // Attached only after both toggles have joined the group, so the list holds nothing from the
    // set-up.
    a.onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("A") + (on ? "1" : "0")); });
    b.onValueChanged.AddListener([&](bool on) { changes.push_back(std::string("B") + (on ? "1" : "0")); });

    EXPECT_TRUE(b.Click());
    EXPECT_FALSE(a.IsOn());
    EXPECT_TRUE(b.IsOn());
    // The toggle being switched off reports before the one that replaces it.
    EXPECT_EQ(changes, (std::vector<std::string>{"A0", "B1"}));

    // The last one on cannot be switched off unless the group allows it.
    EXPECT_TRUE(b.Click());
    // Click returned true although nothing changed: its result says the press was accepted, not
    // that the value moved.
    EXPECT_TRUE(b.IsOn());
    group.allowSwitchOff = true;
    EXPECT_TRUE(b.Click());
    EXPECT_FALSE(group.AnyTogglesOn());

    b.interactable = false;
    EXPECT_FALSE(b.Click());
    EXPECT_FALSE(b.IsOn());
}

// The toggle outlives its group here, so the group's destruction has to reset the toggle's
// pointer. The later SetIsOn then has no group to consult.
TEST(Toggle, DestroyingTheGroupLeavesNoDanglingGroup) {
    Widget root("Canvas");
    auto* group = &root.Add<ToggleGroup>("Tabs");
    auto& a = root.Add<Toggle>("A", true);
    a.SetGroup(group);
    root.DestroyChild(*group);
    EXPECT_EQ(a.Group(), nullptr);
    a.SetIsOn(false);
    EXPECT_FALSE(a.IsOn());
}

TEST(Slider, ValueStaysInsideTheRange) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float expected;
    };
    // Fields are min, max, whole, set, expected. A reversed range works as if its ends were
    // swapped, so 1..0 set to 5 gives 1. Whole numbers are rounded as well as clamped: 3.6 becomes
    // 4, and 12.4 ends at 10. NaN leaves the starting value of 0.
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f},  {0, 1, false, 2, 1},       {0, 1, false, -3, 0},
        {10, 20, false, 5, 10},       {1, 0, false, 5, 1},       {1, 0, false, -5, 0},  // reversed range
        {0, 10, true, 3.6f, 4},       {0, 10, true, 12.4f, 10},  {0, 1, false, NAN, 0},  // NaN refused
    };
    for (const Case& c : cases) {
        Slider s("S", c.min, c.max);
        s.SetWholeNumbers(c.whole);
        s.SetValue(c.set);
        EXPECT_FLOAT_EQ(s.Value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST(Slider, NarrowingTheRangeReclampsAndNotifies) {
    Slider s("Volume", 0, 100);
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s.SetValue(80);
    // Lowers the value from 80 to 50 and reports it, which is the second entry in the list.
    s.SetRange(0, 50);
    s.SetValue(50);  // unchanged: no report
    EXPECT_EQ(seen, (std::vector<float>{80, 50}));
    EXPECT_FLOAT_EQ(s.NormalizedValue(), 1);
    s.interactable = false;
    EXPECT_FALSE(s.DragTo(0.5f));
    EXPECT_FLOAT_EQ(s.Value(), 50);
}

TEST(InputField, LimitCountsCharactersAndContentTypeFilters) {
    struct Case {
        ContentType type;
        int limit;
        const char* typed;
        const char* expected;
    };
    // A limit of 0 means no limit. Filtering comes before counting: for the Pin, "12a3456" drops
    // the letter first and then keeps "1234", where counting the letter would leave only "123". A
    // minus is kept only at the front and only the first decimal point survives. Alphanumeric
    // keeps neither the space, the underscore nor the Persian letter.
    const Case cases[] = {
        {ContentType::Standard, 0, "سلام دنیا", "سلام دنیا"},
        {ContentType::Standard, 4, "سلام دنیا", "سلام"},  // 4 letters, not 4 bytes
        {ContentType::Pin, 4, "12a3456", "1234"},
        {ContentType::IntegerNumber, 0, "-12-3.4", "-1234"},
        {ContentType::DecimalNumber, 0, "-1.2.5", "-1.25"},
        {ContentType::Alphanumeric, 0, "ab c_9د", "abc9"},
    };
    for (const Case& c : cases) {
        InputField f("Field");
        f.SetContentType(c.type);
        f.SetCharacterLimit(c.limit);
        ASSERT_TRUE(f.Type(c.typed));
        EXPECT_EQ(f.GetText(), c.expected) << c.typed;
    }
}

TEST(InputField, ReportsChangesAndEndOfEditing) {
    InputField f("Phone");
    f.SetContentType(ContentType::Password);
    std::vector<std::string> changed, ended;
    f.onValueChanged.AddListener([&](const std::string& t) { changed.push_back(t); });
    f.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    f.Type("ab");
    f.Type("c");
    // The text "abc" shrinks to "ab" at once, so a lower limit applies to text already entered,
    // not just to later typing.
    f.SetCharacterLimit(2);  // cuts the text and reports it
    EXPECT_EQ(f.DisplayText(), "**");
    EXPECT_TRUE(f.EndEdit());
    EXPECT_EQ(changed, (std::vector<std::string>{"ab", "abc", "ab"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"ab"}));
    f.SetActive(false);
    EXPECT_FALSE(f.Type("x"));
    EXPECT_EQ(f.GetText(), "ab");
}

TEST(ScrollList, ItemsLiveUnderContentAndPositionIsClamped) {
    ScrollList list("Friends");
    for (int i = 0; i < 3; ++i) list.AddItem<Text>("Row" + std::to_string(i), "ردیف");
    EXPECT_EQ(list.ItemCount(), 3u);
    EXPECT_NE(list.Find<Text>("Content/Row2"), nullptr);
    std::vector<float> ys;
    list.onValueChanged.AddListener([&](Vector2 p) { ys.push_back(p.y); });
    list.SetVerticalNormalizedPosition(-1);
    list.SetVerticalNormalizedPosition(0.5f);
    list.SetVerticalNormalizedPosition(NAN);
    // The request for -1 is reported as the clamped 0, and the NaN request adds no entry.
    EXPECT_EQ(ys, (std::vector<float>{0, 0.5f}));
    list.ClearItems();
    EXPECT_EQ(list.ItemCount(), 0u);
    EXPECT_EQ(list.Find("Content/Row0"), nullptr);
}

TEST(Animator, TriggersTakeTransitionsAndPendUntilOneFits) {
    LogCapture log;
    Animator anim("Card");
    // The first state added becomes the current one; no explicit start is needed.
    anim.AddState("Hidden");
    anim.AddState("Show", 0.4);
    anim.AddState("Flip", 0.6);
    anim.AddTransition("Hidden", "show", "Show");
    anim.AddTransition("Show", "flip", "Flip");
    // An empty source name matches whichever state is current, which is how "hide" works from
    // Flip.
    anim.AddTransition("", "hide", "Hidden");

    EXPECT_EQ(anim.CurrentState(), "Hidden");
    anim.SetTrigger("flip");  // no transition from Hidden: stays set
    EXPECT_TRUE(anim.IsTriggerSet("flip"));
    anim.SetTrigger("show");  // Hidden -> Show, then the pending flip takes Show -> Flip
    EXPECT_EQ(anim.CurrentState(), "Flip");
    EXPECT_FALSE(anim.IsTriggerSet("flip"));
    EXPECT_DOUBLE_EQ(anim.CurrentStateLength(), 0.6);
    anim.SetTrigger("hide");
    // Lists states entered, so the initial Hidden is absent and the last entry is the return to
    // it. The trigger list below instead keeps each SetTrigger call in order, including triggers
    // already used up.
    EXPECT_EQ(anim.Played(), (std::vector<std::string>{"Show", "Flip", "Hidden"}));
    EXPECT_EQ(anim.TriggersSet(), (std::vector<std::string>{"flip", "show", "hide"}));

    EXPECT_FALSE(anim.Play("Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Missing"));
    anim.SetActive(false);
    EXPECT_FALSE(anim.Play("Show"));
    EXPECT_EQ(anim.CurrentState(), "Hidden");

    anim.SetInteger("count", 3);
    anim.SetBool("open", true);
    EXPECT_EQ(anim.GetInteger("count"), 3);
    EXPECT_TRUE(anim.GetBool("open"));
    EXPECT_FLOAT_EQ(anim.GetFloat("count"), 0);  // another type reads as the default
}

TEST(Image, FillAmountIsClamped) {
    Image img("Bar", "timer_fill");
    img.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(img.FillAmount(), 1);
    img.SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(img.FillAmount(), 0);
    // Comparisons with NaN are false, so a plain clamp could let it through; the amount must still
    // read 0.
    img.SetFillAmount(NAN);
    EXPECT_FLOAT_EQ(img.FillAmount(), 0);
}

}  // namespace
