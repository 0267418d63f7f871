/*
 * Exercises the services behind the screens, from overlay, toasts and sound to page navigation,
 * object lookup and chat dates. Most tests run on UiKitTest: they call a service, move the main
 * loop on by hand with Advance or Frames, and then look at the state or at the captured log. Time
 * limits are checked just before and just after they fall due, so the amounts advanced belong
 * together with the durations passed in. Tests that change static state, such as the navigator's,
 * the clock or the service locator, put it back before they end.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Input.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/core/Random.h"
#include "platform/core/UtcClock.h"
#include "tests/server/UiKitFixture.h"
#include "ui/BaseView.h"
#include "ui/DateTimeTool.h"
#include "ui/LoadingOverlay.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/OfflineNotificationHandlerNewEconomy.h"
#include "ui/Objects_Meta.h"
#include "ui/PagesHolderAndNavigator.h"
#include "ui/PersianCalendar.h"
#include "ui/Popup_Message.h"
#include "ui/ToastController.h"

using namespace TestSupport;

// Each start returns a token of its own, and the overlay stays up until the last holder ends,
// either by its stop or by its time-out.
TEST_F(UiKitTest, OverlayHoldersNestAndEachKeepsItsTimeout) {
    LoadingOverlay overlay;
    auto outer = overlay.StartShowingLoadingOverlay("outer");
    int innerTimedOut = 0;
    auto inner = overlay.StartShowingLoadingOverlay("inner", 1.0, [&] { ++innerTimedOut; });
    EXPECT_NE(outer, inner);
    EXPECT_TRUE(overlay.IsShown());
    EXPECT_EQ(overlay.MessageText().GetText(), "outer");  // a start while shown keeps the text

    // Just past the inner holder's limit of 1.0 s.
    Advance(1.1);
    EXPECT_EQ(innerTimedOut, 1);
    EXPECT_TRUE(overlay.IsShown());  // the outer holder still holds it
    overlay.StopShowingLoadingOverlay(inner);  // already ended: nothing happens
    EXPECT_EQ(innerTimedOut, 1);

    overlay.StopShowingLoadingOverlay(outer);
    EXPECT_TRUE(overlay.IsShown());  // closes in 0.1 s
    // Halfway through the 0.1 s close, so the next start falls inside it. The 0.2 s after that
    // goes beyond the moment the old close would have ended.
    Advance(0.05);
    auto again = overlay.StartShowingLoadingOverlay("again");  // a start during the close keeps it up
    Advance(0.2);
    EXPECT_TRUE(overlay.IsShown());
    // No holder was left when this start came, so its text replaces the old one, unlike the inner
    // start above.
    EXPECT_EQ(overlay.MessageText().GetText(), "again");
    overlay.StopShowingLoadingOverlay(again);
    Advance(0.15);
    EXPECT_FALSE(overlay.IsShown());
}

TEST_F(UiKitTest, OverlayStopWithoutTokenEndsEveryHolderWithoutTheirActions) {
    LoadingOverlay overlay;
    int timedOut = 0;
    overlay.StartShowingLoadingOverlay("", 1.0, [&] { ++timedOut; });
    overlay.StartShowingLoadingOverlay("", 0, nullptr);
    overlay.StopShowingLoadingOverlay();
    // Runs past the first holder's 1.0 s limit, to show that its time-out was dropped along with
    // it.
    Advance(1.5);
    EXPECT_FALSE(overlay.IsShown());
    EXPECT_EQ(timedOut, 0);
    EXPECT_EQ(overlay.HolderCount(), 0u);
}

// The top and the bottom toast work independently: "below" shows at once, while "second" has to
// wait for "first" to finish. At 3.1 s in total "first" has used up its 3 s and "second" has taken
// its place; at 6.1 s that one is over too.
TEST_F(UiKitTest, InstantToastsShowOneAtATimeAtTheTop) {
    ToastController toasts;
    toasts.FireToast("first", 3, TriggerPlace::Instantly);
    toasts.FireToast("second", 3, TriggerPlace::Instantly);
    toasts.FireToast("below", 1, TriggerPlace::Default);
    EXPECT_TRUE(toasts.TopToast().ActiveSelf());
    EXPECT_EQ(toasts.TopToast().GetText(), "first");
    EXPECT_EQ(toasts.BottomToast().GetText(), "below");
    EXPECT_EQ(toasts.QueuedCount(TriggerPlace::Instantly), 1u);
    Advance(2.9);
    EXPECT_EQ(toasts.TopToast().GetText(), "first");
    Advance(0.2);
    EXPECT_EQ(toasts.TopToast().GetText(), "second");
    EXPECT_FALSE(toasts.BottomToast().ActiveSelf());
    Advance(3.0);
    EXPECT_FALSE(toasts.TopToast().ActiveSelf());
}

TEST_F(UiKitTest, PlaySoundPicksAClipAndAppliesVolumeDelayAndStop) {
    // Clips are picked at random; a fixed seed makes the picks repeat from run to run.
    Platform::Random::Shared().Seed(7);
    audio->SetClips(SoundType::ButtonClick, {Platform::Ui::AudioClip::Create("click-a", 0.5),
                                             Platform::Ui::AudioClip::Create("click-b", 0.7)});
    AudioManager::SetEffectsVolume(0.5f);
    Platform::LogCapture log;

    float length = audio->PlaySound(SoundType::ButtonClick, 0.8f);
    // The return value is the length of the clip that was picked, so either length is right.
    EXPECT_TRUE(length == 0.5f || length == 0.7f);
    EXPECT_TRUE(log.Contains("playing : ButtonClick"));
    ASSERT_FALSE(audio->EffectSources().empty());
    const auto& rec = audio->EffectSources().back()->Records().back();
    // The effects volume multiplies the volume of the call: 0.5 * 0.8 = 0.4.
    EXPECT_NEAR(rec.volume, 0.4f, 1e-5);

    // Delayed start and early stop.
    audio->SetClips(SoundType::GameStart, {Platform::Ui::AudioClip::Create("start", 5)});
    // The third argument delays the start by 0.5 s and the fourth ends the sound early. The result
    // is still the full clip length of 5 s, not the time it will be heard.
    EXPECT_FLOAT_EQ(audio->PlaySound(SoundType::GameStart, 1, 0.5f, 1.0f), 5.0f);
    EXPECT_EQ(Plays(*audio, "start"), 0);
    Advance(0.6);
    EXPECT_EQ(Plays(*audio, "start"), 1);
    Advance(1.0);
    // At 1.6 s the 5 s clip would still be running if the early stop had not ended it. The loop
    // looks through the sources, so the test does not depend on which one took the clip.
    bool anyPlaying = false;
    for (const auto& s : audio->EffectSources())
        if (s->clip && s->clip->Name() == "start" && s->IsPlaying()) anyPlaying = true;
    EXPECT_FALSE(anyPlaying);

    // Both clips come up over a few picks.
    std::set<float> seen;
    // The two clips differ in length, so two distinct values in the set mean that both were
    // picked.
    for (int i = 0; i < 20; ++i) seen.insert(audio->PlaySound(SoundType::ButtonClick));
    EXPECT_EQ(seen.size(), 2u);

    // No clip was set for this type: the call returns 0 and logs a warning with the name of the
    // type.
    EXPECT_FLOAT_EQ(audio->PlaySound(SoundType::HardError), 0.0f);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "HardError"));
    EXPECT_EQ(SoundTypeName(SoundType::LuckywheelSpinWin), "LuckywheelSpinWin");
    // Pins the number itself, so a value inserted earlier in the enum shows up here.
    EXPECT_EQ(int(SoundType::HardError), 36);
    // The other spelling of three values.
    EXPECT_EQ(int(SoundType_HardError), 36);
    EXPECT_EQ(SoundTypeName(SoundType_MatchFound), "MatchFound");
    EXPECT_EQ(SoundTypeName(SoundType_ClosePopup), "ClosePopup");
}

TEST(OfflineNotificationHandlerNewEconomy, KeepsEachCooldownAndHandsItToTheListener) {
    OfflineNotificationHandlerNewEconomy handler;
    EXPECT_FALSE(handler.LastCooldown().has_value());
    handler.HandleNotification({3, 0});  // nobody listens yet
    ASSERT_TRUE(handler.LastCooldown().has_value());
    EXPECT_EQ(handler.LastCooldown()->matchTypeId, 3);

    std::vector<int64_t> heard;
    // The value is stored before the throw, so heard also holds the -1 of the failing call. The
    // exception must not leave HandleNotification, or the test would end there.
    handler.onCooldown = [&](const OfflineNotificationCooldownData& cooldown) {
        heard.push_back(cooldown.availableJoinTimeTimeStamp);
        if (cooldown.availableJoinTimeTimeStamp < 0) throw std::runtime_error("listener fault");
    };
    handler.HandleNotification({3, 1767225600});
    Platform::LogCapture log;
    handler.HandleNotification({3, -1});  // a listener fault is logged, the record still kept
    EXPECT_EQ(heard, (std::vector<int64_t>{1767225600, -1}));
    EXPECT_EQ(handler.LastCooldown()->availableJoinTimeTimeStamp, -1);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "listener fault"));
}

TEST_F(UiKitTest, MusicPlaysUntilStopped) {
    audio->SetClips(SoundType::CityNightBGM, {Platform::Ui::AudioClip::Create("night", 10)});
    EXPECT_FALSE(audio->IfThereIsAMusicPlaying().first);
    audio->PlayMusic(SoundType::CityNightBGM, 0.5f);
    // The clip lasts 10 s, so music that still plays after 12 s must have started over.
    Advance(12);  // looping
    auto [playing, type] = audio->IfThereIsAMusicPlaying();
    EXPECT_TRUE(playing);
    EXPECT_EQ(type, SoundType::CityNightBGM);
    audio->AdjustSoundVolume(50);
    // The argument is a percentage that scales the volume given to PlayMusic: 0.5 * 50 / 100 =
    // 0.25.
    EXPECT_NEAR(audio->MusicSource().Volume(), 0.25f, 1e-5);
    // The stop takes 1.0 s: the music still counts as playing after 0.5 s and no longer does after
    // 1.1 s.
    audio->StopMusic(1.0f);
    Advance(0.5);
    EXPECT_TRUE(audio->IfThereIsAMusicPlaying().first);
    Advance(0.6);
    EXPECT_FALSE(audio->IfThereIsAMusicPlaying().first);
}

namespace {

// Writes the hooks it receives into a log that several pages share, which makes the order of calls
// across pages visible. PrepareState also notes targetSection as it stands at that moment. Both
// callbacks are called at once, so a page never holds navigation up. The log is kept by reference
// and must outlive the page.
class RecordingPage : public SinglePageController {
public:
    RecordingPage(std::string name, std::vector<std::string>& log) : SinglePageController(name), log_(log) {}
    void PrepareState(std::function<void()> done) override {
        log_.push_back(Name() + ".PrepareState:" + targetSection);
        done();
    }
    void OnBeforeStateChange(std::function<void()> ready) override {
        log_.push_back(Name() + ".OnBeforeStateChange");
        ready();
    }
    void OnBackButtonPressed() override { log_.push_back(Name() + ".Back"); }
    void GoToSection() override { log_.push_back(Name() + ".GoToSection"); }

private:
    std::vector<std::string>& log_;
};

// Keeps the page numbers in the order they are announced; As gives null for other kinds of event,
// which are skipped.
class PageListener : public Foundation::EventListener {
public:
    void OnEvent(const Foundation::GameEvent& e, const void*) override {
        if (auto* p = e.As<PageWasChangedEvent>()) pages.push_back(p->page);
    }
    std::vector<int> pages;
};

}  // namespace

TEST_F(UiKitTest, NavigationOrderTimingAndEvents) {
    // The current page and OnNavigatePage are static and outlive any navigator, so they are reset
    // here and again at the end.
    PagesHolderAndNavigator::ResetStatics();
    // Declared before root, so it is destroyed after it; the pages added to root hold a reference
    // to it.
    std::vector<std::string> log;
    Platform::Ui::Widget root("Pages");
    auto& shop = root.Add<RecordingPage>("Shop", log);
    auto& home = root.Add<RecordingPage>("Home", log);
    auto& lobby = root.Add<RecordingPage>("Lobby", log);
    auto& topBar = root.Add<Platform::Ui::Widget>("TopBar");
    auto& navBar = root.Add<Platform::Ui::Widget>("NavBar");
    PageListener listener;
    events->Register(&listener);
    PagesHolderAndNavigator navigator;
    navigator.SetPage(GamePages::SHOP, &shop);
    navigator.SetPage(GamePages::HOME, &home);
    navigator.SetPage(GamePages::MATCHMAKINGINDEX, &lobby);
    navigator.SetBars(&topBar, &navBar);
    // Nothing has navigated yet: the shop has the focus as the starting page.
    EXPECT_TRUE(shop.isFocused);
    int navigated = 0;
    PagesHolderAndNavigator::OnNavigatePage = [&] { ++navigated; };

    NavigationItemPresenter item("HomeItem", GamePages::HOME, &navigator);
    item.Click();
    // The page being left is asked first, and only then does the new page prepare. Home is given
    // the section "Discount" although the click names none.
    EXPECT_EQ((std::vector<std::string>{"Shop.OnBeforeStateChange", "Home.PrepareState:Discount"}), log);
    EXPECT_EQ(PagesHolderAndNavigator::currentPageIndex, 2);
    EXPECT_TRUE(home.isFocused);
    EXPECT_FALSE(shop.isFocused);
    EXPECT_EQ(listener.pages, std::vector<int>{2});
    EXPECT_EQ(navigated, 1);
    // Travel takes 0.3 s a page. GoToSection must wait for the end of it, so the log still has two
    // entries at 0.55 s and gains the third by 0.65 s.
    Advance(0.55);  // two pages of travel: 0.6 s
    EXPECT_EQ(log.size(), 2u);
    Advance(0.1);
    EXPECT_EQ(log.back(), "Home.GoToSection");

    events->Propagate(GoToShopEvent("CosmeticOffer"));
    EXPECT_EQ(log[log.size() - 1], "Shop.PrepareState:CosmeticOffer");
    EXPECT_EQ(navigated, 1);  // the action ran once only

    events->Propagate(GoToShopEvent(1));  // a section by its number travels as its name
    EXPECT_EQ(log.back(), "Shop.PrepareState:Coin");
    // No section has the number 42, so the digits themselves are kept as the name.
    EXPECT_EQ(GoToShopEvent(42).targetSection, "42");

    // The matchmaking page hides both bars, and going home brings them back.
    events->Propagate(ChangePageEvent(int(GamePages::MATCHMAKINGINDEX)));
    EXPECT_FALSE(topBar.ActiveSelf());
    EXPECT_FALSE(navBar.ActiveSelf());
    events->Propagate(GoToHomeEvent());
    EXPECT_TRUE(topBar.ActiveSelf());
    EXPECT_EQ(home.targetSection, "Discount");

    Platform::Ui::Widget* nothing = nullptr;
    (void)nothing;
    Platform::LogCapture capture;
    // An unregistered page leads to a logged error and not to an exception. The 1 in the message
    // is the number of SOCIAL.
    navigator.Navigate(int(GamePages::SOCIAL));  // no such page registered
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "no page 1"));
    // The listener is a local, while the event manager lives on until TearDown, so it has to be
    // taken out before it goes out of scope.
    events->UnRegister(&listener);
    PagesHolderAndNavigator::ResetStatics();
}

TEST_F(UiKitTest, BackKeyReachesAFocusedPageOnlyWithoutPopups) {
    std::vector<std::string> log;
    RecordingPage page("Home", log);
    // The page stands alone without a navigator, so the test sets the focus by hand.
    page.isFocused = true;
    Platform::Input::RaiseBackKey();
    Frames(2);
    EXPECT_EQ(log, std::vector<std::string>{"Home.Back"});

    auto* popup = popups->OpenPopup<Popup_Message>();
    popup->Setup("", "m");
    Frames(2);
    Platform::Input::RaiseBackKey();  // closes the popup, and only that
    Frames(3);
    EXPECT_TRUE(popup->IsClosing());
    EXPECT_EQ(log.size(), 1u);

    page.isFocused = false;
    // Gives the popup time to finish closing, so that the silence below comes from the lost focus
    // and not from an open popup.
    Advance(1);
    Platform::Input::RaiseBackKey();
    Frames(2);
    EXPECT_EQ(log.size(), 1u);
}

namespace {
// Marker is found by searching only, while Tagged enters itself in the list through
// ServiceAbstract.
struct Marker : Platform::Component {};
struct Tagged : ServiceAbstract<Tagged, int> {};
}  // namespace

TEST_F(UiKitTest, ObjectsMetaKeepsOrSearchesAndPrunesDestroyed) {
    Objects_Meta::Reset();
    auto& a = Platform::GameObject::Create("A");
    auto* first = &a.AddComponent<Marker>();
    // Lookup::Once keeps what it finds for later calls, which is why the kept object is destroyed
    // next.
    EXPECT_EQ(Objects_Meta::GetSingle<Marker>(Objects_Meta::Lookup::Once), first);
    Platform::GameObject::DestroyImmediate(&a);
    auto& b = Platform::GameObject::Create("B");
    auto* second = &b.AddComponent<Marker>();
    // The kept one is gone: searched again.
    EXPECT_EQ(Objects_Meta::GetSingle<Marker>(Objects_Meta::Lookup::Once), second);
    EXPECT_EQ(Objects_Meta::GetSingle<Marker>(Objects_Meta::Lookup::EveryCall), second);

    auto& c = Platform::GameObject::Create("C");
    auto* t1 = &c.AddComponent<Tagged>();  // registers itself on wake
    auto& d = Platform::GameObject::Create("D");
    auto* t2 = &d.AddComponent<Tagged>();
    t2->Identifier = 4;
    EXPECT_EQ(Objects_Meta::ListEntryCount<Tagged>(), 2u);
    Platform::GameObject::DestroyImmediate(&c);
    // The destroyed entry must not come back. From here on t1 points to a dead component and must
    // not be dereferenced.
    EXPECT_EQ(Objects_Meta::GetList<Tagged>(Objects_Meta::Lookup::Once), std::vector<Tagged*>{t2});
    auto& e = Platform::GameObject::Create("E");
    auto* t3 = &e.AddComponent<Tagged>();
    // Three components have registered by now, and without pruning the count would be 3.
    EXPECT_EQ(Objects_Meta::ListEntryCount<Tagged>(), 2u);  // the destroyed entry was pruned
    EXPECT_EQ(Objects_Meta::GetList<Tagged>(Objects_Meta::Lookup::Once), (std::vector<Tagged*>{t2, t3}));
    (void)t1;
    Objects_Meta::ClearList<Tagged>();
    EXPECT_TRUE(Objects_Meta::GetList<Tagged>(Objects_Meta::Lookup::Once).empty());
    Objects_Meta::Reset();
    // A and C went earlier; the remaining objects are destroyed by hand because Create hands out
    // references and not owned locals.
    Platform::GameObject::DestroyImmediate(&b);
    Platform::GameObject::DestroyImmediate(&d);
    Platform::GameObject::DestroyImmediate(&e);
}

namespace {
struct View : BaseView {};
}  // namespace

TEST_F(UiKitTest, LazyLoadListPausesByPartionInEitherOrder) {
    auto& go = Platform::GameObject::Create("V");
    auto& view = go.AddComponent<View>();
    struct Case {
        int partion;
        bool asceding;
        std::vector<int> firstFrame;  // elements handled before the first frame ends
        std::vector<int> all;
    };
    // The expected first frames fit a pause after an element whose index divides by partion. With
    // 2 in ascending order, index 0 already pauses. With 3 in descending order, 4 passes on and 3
    // pauses, which gives {4, 3}.
    const Case cases[] = {
        {2, true, {0}, {0, 1, 2, 3, 4}},
        {0, true, {0}, {0, 1, 2, 3, 4}},  // 0 counts as 1
        {3, false, {4, 3}, {4, 3, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        std::vector<int> seen;
        view.LazyLoadList<int>({0, 1, 2, 3, 4}, [&](const int& v) { seen.push_back(v); }, c.partion, c.asceding);
        EXPECT_EQ(seen, c.firstFrame) << c.partion;
        // Five elements need at most one frame each, so ten are enough. The list must finish
        // inside this pass, since the callback refers to the local seen.
        Frames(10);
        EXPECT_EQ(seen, c.all) << c.partion;
    }
    bool flag = false;
    int done = 0;
    // The condition is looked at again as frames pass. The action must wait while it is false and
    // then run exactly once.
    view.WaitUntill([&] { return flag; }, [&] { ++done; });
    Frames(3);
    EXPECT_EQ(done, 0);
    flag = true;
    Frames(2);
    EXPECT_EQ(done, 1);
    Platform::GameObject::DestroyImmediate(&go);
}

TEST_F(UiKitTest, ChatDateOnThePlatformClockAcrossAPersianMonthAndYear) {
    using namespace std::chrono;
    // Builds a UTC time from calendar parts: the days since the epoch times 86400, plus the
    // seconds of the hours and minutes.
    auto utc = [](int y, int mo, int d, int h, int mi) {
        return system_clock::time_point(seconds(PersianCalendar::DaysFromCivil({y, mo, d}) * 86400 + h * 3600 + mi * 60));
    };
    // A fixed offset of 210 minutes, 3 h 30 min, keeps the result independent of the machine's
    // zone.
    Platform::LocalTimeZone::Set(Platform::TimeZoneInfo::Fixed("Asia/Tehran", "+0330", minutes(210)));
    // 1405/02/01 local morning; 1405/01/31 evening is yesterday.
    Platform::UtcClock::UseSimulated(utc(2026, 4, 21, 6, 0));
    // 17:00 UTC is 20:30 local time on 20 April, and the simulated now is 09:30 local on the 21st.
    // The label depends on the local calendar day, not on 24 hours having passed.
    auto [label, time] = DateTimeTool::ConvertDateForChatMessage(utc(2026, 4, 20, 17, 0));
    EXPECT_EQ(label, "دیروز");
    EXPECT_EQ(time, "20 : 30");
    // Nowruz: 1404/12/29 is yesterday of 1405/01/01.
    Platform::UtcClock::UseSimulated(utc(2026, 3, 21, 6, 0));
    // Both times are 09:30 local, one day apart, yet year, month and day number all differ.
    // Comparing day numbers within a month would miss this.
    EXPECT_EQ(DateTimeTool::ConvertDateForChatMessage(utc(2026, 3, 20, 6, 0)).first, "دیروز");
    // The clock and the zone are set for the whole process, so later tests need the system ones
    // back.
    Platform::UtcClock::UseSystem();
    Platform::LocalTimeZone::UseSystem();
}

TEST_F(UiKitTest, AudioTemplateLoadsItsCatalogueAndSkipsWhatItCannotRead) {
    Platform::LogCapture log;
    // The fixture has registered its own AudioManager; it is removed so that Find can only return
    // the one made here.
    Foundation::ServiceLocator::Clear();
    // Keys are sound type names and values are lists of clips. An entry without a name, an unknown
    // type and a value that is not a list are each passed over while the rest still loads.
    auto manager = AudioManager::InstantiateTemplate(R"({
        "ClosePopup": [{"name": "close-a", "length": 0.3}, {"name": "close-b", "length": 0.3}],
        "GameStart": [{"name": "start", "length": 2.5}, {"length": 1}],
        "NoSuchSound": [{"name": "x", "length": 1}],
        "OpenPopup": "not a list"
    })");
    EXPECT_EQ(AudioManager::Find(), manager);
    EXPECT_FLOAT_EQ(manager->PlaySound(SoundType::GameStart), 2.5f);
    EXPECT_FLOAT_EQ(manager->PlaySound(SoundType::ClosePopup), 0.3f);
    // This first play of a type without clips also uses up its one warning, which the check on the
    // second play further down depends on.
    EXPECT_FLOAT_EQ(manager->PlaySound(SoundType::OpenPopup), 0.0f);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "NoSuchSound"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "has no name"));
    EXPECT_EQ(AudioManager::SoundTypeFromName("LuckywheelSpinStart"), SoundType::LuckywheelSpinStart);

    // A missing clip is reported once, not on every play of a whole match.
    Platform::LogCapture again;
    manager->PlaySound(SoundType::OpenPopup);
    EXPECT_FALSE(again.Contains(Platform::LogLevel::Warning, "no clip"));

    Foundation::ServiceLocator::Clear();
    // Text that cannot be parsed still yields a manager, only one without clips: playing returns
    // 0.
    auto empty = AudioManager::InstantiateTemplate("[broken");
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "catalogue"));
    EXPECT_FLOAT_EQ(empty->PlaySound(SoundType::GameStart), 0.0f);
    // Clearing the locator also dropped the fixture's services, so both are registered again.
    Foundation::ServiceLocator::Register(events);
    Foundation::ServiceLocator::Register(audio);
}
