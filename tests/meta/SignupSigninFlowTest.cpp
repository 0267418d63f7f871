// The sign-up and sign-in scene, headless, against the local main server on 127.0.0.1: the
// screens are driven by their widgets, the code read from the server's outbox.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "meta/social/Popup_Profile.h"
#include "meta/startup/GameStartupEvents.h"
#include "meta/startup/SignupSigninFlow.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/core/UtcClock.h"
#include "platform/ui/Image.h"
#include "tests/meta/AccountFixture.h"

using namespace MetaTest;
using Features::LayerThree::SignupAndSigninFlow::LoginSignupErrorMassages;
using Features::LayerThree::SignupAndSigninFlow::MobileSignupAndSigninFlowHandler;
using Platform::Ui::Button;
using Platform::Ui::InputField;
using Platform::Ui::Text;
using Platform::Ui::Widget;

namespace {

// Runs the flow end to end by typing into fields and clicking buttons found by path, then ticking
// the main loop until the expected screen, error or event appears. The fixture seeds the avatars
// and the inventory before it loads the scene, and a listener counts finished authentications. The
// order matters: the number step must have made the server send a code before the code step can
// read it back. Results are read from three places: the widgets, the stored player fields and the
// server's request count.
constexpr const char* Number = "09123456789";

// A count instead of a flag, so that a test can ask for exactly one authentication as well as wait
// for the first.
class Authenticated : public Foundation::EventListener {
public:
    void OnEvent(const Foundation::GameEvent& e, const void*) override {
        if (e.Is<Features::Core::Startup::AuthenticatedSuccessfully_GameStartupEvent>()) ++count;
    }
    int count = 0;
};

class SignupFlow : public AccountTest {
protected:
    // The avatars, the inventory and the listener are in place before Open loads the scene,
    // because Open also runs its first frame.
    void SetUp() override {
        AccountTest::SetUp();
        // The last flag is true for 1, 2 and 3 and false for 4. Avatar 9 below is added with false
        // too, and the first test sees cell 1 shown and cell 9 hidden.
        for (int64_t id : {1, 2, 3, 4}) assets->AddAssetModel({Features::Economy::AssetKind::Avatar, id, true, id <= 3});
        assets->AddAssetModel({Features::Economy::AssetKind::Avatar, 9, true, false});
        Foundation::ServiceLocator::Register(std::make_shared<Features::Economy::InventoryContainer>());
        events->Register(&authenticated);
        MobileSignupAndSigninFlowHandler::RegisterScene();
        Open();
    }
    // Puts back the system clock, which the countdown test replaces. The listener is a member of
    // the fixture, so it has to leave the event bus before the fixture is destroyed.
    void TearDown() override {
        Platform::UtcClock::UseSystem();
        Platform::SceneManager::DestroyAll();
        events->UnRegister(&authenticated);
        AccountTest::TearDown();
    }
    // Tests call this again to enter the scene a second time. The flow pointer is then set to the
    // handler found after the load, so widgets must be looked up again and not kept from before.
    void Open() {
        Platform::SceneManager::Load(MobileSignupAndSigninFlowHandler::SceneName);
        Platform::Loop::Main().Tick(1.0 / 60);
        flow = Platform::GameObject::Find("MobileSignupAndSigninFlowHandler")->GetComponent<MobileSignupAndSigninFlowHandler>();
        ASSERT_NE(flow, nullptr);
    }
    Widget& W(const std::string& path) {
        auto* w = flow->Root().Find(path);
        EXPECT_NE(w, nullptr) << path;
        return *w;
    }
    // The cast to a reference throws if the widget at the path is not an input field, so a wrong
    // path cannot pass as a field that ignored its text.
    void Type(const std::string& path, const std::string& text) { dynamic_cast<InputField&>(W(path)).SetText(text); }
    bool Click(const std::string& path) { return dynamic_cast<Button&>(W(path)).Click(); }
    // A hidden label reads as an empty string even if it still holds text. The waits below depend
    // on this: a non-empty result means an error is on the screen.
    std::string Error(const std::string& step) {
        auto& t = dynamic_cast<Text&>(W(step + "/ErrorText"));
        return t.ActiveSelf() ? t.GetText() : std::string();
    }
    // Asks for the whole chain of parents: a substep that is itself active still counts as hidden
    // while its step is.
    bool Shown(const std::string& path) { return W(path).ActiveInHierarchy(); }
    static std::string Cell(const std::string& id) {
        return std::string("StepThree/AvatarSubstep/") + MobileSignupAndSigninFlowHandler::AvatarCells + "/Avatar_" + id;
    }
    // Step one to step two with the number as typed.
    void EnterNumber(const std::string& typed) {
        Type("StepOne/PhoneNumberInputField", typed);
        Click("StepOne/ConfirmButton");
        // An error ends the wait just as the next step does, so refused numbers can go through
        // here too. The caller has to check which of the two happened.
        ASSERT_TRUE(TickUntil([&] { return Shown("StepTwo") || !Error("StepOne").empty(); })) << Error("StepOne");
    }
    // Looks the code up under the fixed number, whatever form was typed, so it needs an earlier
    // EnterNumber that the flow reduced to that same number.
    void EnterCode() {
        Type("StepTwo/OtpInputField", server.LastCode(Number));
        Click("StepTwo/ConfirmButton");
        // Three outcomes end the wait: a new player leaves for the profile step, a known player is
        // authenticated, or the code is refused.
        ASSERT_TRUE(TickUntil([&] { return !Shown("StepTwo") || authenticated.count > 0 || !Error("StepTwo").empty(); }));
    }

    // Not owned. After DestroyAll it must not be used until Open has found the new handler.
    MobileSignupAndSigninFlowHandler* flow = nullptr;
    Authenticated authenticated;
};

}  // namespace

TEST_F(SignupFlow, ANewNumberSignsUpThroughAvatarAndName) {
    // A country prefix, spaces and Persian digits in one input: +98 is replaced by 0 and the last
    // four digits become 6789, which gives 09123456789.
    EnterNumber("+98 912 345 ۶۷۸۹");
    ASSERT_TRUE(Shown("StepTwo"));
    EXPECT_TRUE(flow->IsSigningUp());
    EXPECT_EQ(dynamic_cast<Text&>(W("StepTwo/PhoneNumberText")).GetText(), Number);
    EnterCode();
    ASSERT_TRUE(Shown("StepThree/AvatarSubstep"));
    // 1 records that the code was accepted while the profile is still missing; once the name is
    // accepted the test expects -1.
    EXPECT_EQ(data->GetFieldOfType<Fields::IsUserOTPVerifiedButHaventEnteredInfoYet>().value, 1);
    // Owned avatars are shown, the others hidden; "3" is chosen to begin with.
    EXPECT_TRUE(Shown(Cell("1")));
    EXPECT_FALSE(Shown(Cell("9")));
    // Picks something other than the preselected "3", so that the "2" stored at the end can only
    // come from this click.
    Click(Cell("2"));
    Click("StepThree/AvatarSubstep/ContinueButton");
    ASSERT_TRUE(Shown("StepThree/NameSubstep"));

    Type("StepThree/NameSubstep/ProfileNameInputField", "Ali");
    Click("StepThree/NameSubstep/ContinueButton");
    // The name itself is long enough, so the refusal comes from the rules box, which is still
    // unticked.
    EXPECT_EQ(Error("StepThree"), LoginSignupErrorMassages::confirmRules);
    Click("StepThree/NameSubstep/RulesCheckButton");
    // The outer spaces are trimmed while the underscore and the inner space stay, which gives
    // "Ali_1 x".
    Type("StepThree/NameSubstep/ProfileNameInputField", "  Ali_1 x ");
    Click("StepThree/NameSubstep/ContinueButton");
    ASSERT_TRUE(TickUntil([&] { return authenticated.count > 0; }));
    EXPECT_EQ(Get<Fields::ProfileName>(), "Ali_1 x");
    EXPECT_EQ(Get<Fields::AvatarID>(), "2");
    EXPECT_EQ(data->GetFieldOfType<Fields::IsUserAuthenticatedProperly>().value, 1);
    EXPECT_EQ(data->GetFieldOfType<Fields::IsUserOTPVerifiedButHaventEnteredInfoYet>().value, -1);
}

// The cases share one open name step. A refusal leaves the step usable for the next case, but an
// accepted name ends the flow, so the accepted case has to stay last.
TEST_F(SignupFlow, NamesAreCheckedByCodePoint) {
    EnterNumber(Number);
    EnterCode();
    Click("StepThree/AvatarSubstep/ContinueButton");  // avatar "3" is preselected
    Click("StepThree/NameSubstep/RulesCheckButton");
    struct Case {
        std::string name;
        const char* refusal;  // null: accepted
    };
    // The lengths tell code points from bytes. The single letter takes two bytes in UTF-8 and is
    // still too short; the last name takes 22 bytes but is 12 code points and passes, while 13 are
    // refused. The fourth name has a zero-width non-joiner in it and fails on the pattern, not on
    // its length.
    const Case cases[] = {
        {"", LoginSignupErrorMassages::chooseUsername},
        {"ع", LoginSignupErrorMassages::chooseLongerUsername},
        {"ابپتثجچحخدذرز ", LoginSignupErrorMassages::chooseShorterUsername},  // 13, the space trimmed: 13 letters
        {"می\u200cروم", LoginSignupErrorMassages::profileNamePatternIncorrect},
        {"علی_رضا محمد", nullptr},  // 12 code points with an underscore and a space
    };
    for (const auto& c : cases) {
        Type("StepThree/NameSubstep/ProfileNameInputField", c.name);
        Click("StepThree/NameSubstep/ContinueButton");
        if (c.refusal) {
            EXPECT_EQ(Error("StepThree"), c.refusal) << c.name;
        } else {
            // The error of the case before must be gone as soon as a name is accepted.
            EXPECT_EQ(Error("StepThree"), "") << c.name;
            ASSERT_TRUE(TickUntil([&] { return authenticated.count > 0; }));
            EXPECT_EQ(Get<Fields::ProfileName>(), c.name);
        }
    }
}

TEST_F(SignupFlow, AKnownNumberSignsInWithoutTheProfileStep) {
    ASSERT_TRUE(SignUp(Number, Number));
    // Without this the flow could take the player for one who left before entering a profile, and
    // open at step three instead of at the number.
    data->SetValueForFieldOfType<Fields::IsUserOTPVerifiedButHaventEnteredInfoYet>(-1);
    server.SetClockOffset(121);  // the next code may be sent
    // The server's clock was moved just above; this clears the wait stored on the player's side.
    data->SetValueForFieldOfType<Fields::NextCodeResendTime>(int64_t(0));
    Open();
    EnterNumber("0912 345 6789");
    EXPECT_FALSE(flow->IsSigningUp());
    EnterCode();
    EXPECT_EQ(authenticated.count, 1);
    EXPECT_FALSE(Shown("StepThree"));
}

TEST_F(SignupFlow, LeavingAfterTheCodeReopensAtTheProfileStep) {
    EnterNumber(Number);
    EnterCode();
    ASSERT_TRUE(Shown("StepThree"));
    // Only the scene goes away. The stored player data stays, and the reopened flow takes its
    // starting step from it.
    Platform::SceneManager::DestroyAll();
    Open();
    EXPECT_TRUE(Shown("StepThree/AvatarSubstep"));
    EXPECT_FALSE(Shown("StepOne"));
}

TEST_F(SignupFlow, TheCountdownRunsOnAcrossReopeningTheCodeStep) {
    // Sign-in mode: a second visit to step two sends nothing while the first code holds.
    ASSERT_TRUE(SignUp(Number, Number));
    server.SetClockOffset(121);
    // On a simulated clock the 30 and 95 seconds below pass through the loop's Advance without
    // real waiting.
    Platform::UtcClock::UseSimulated(Platform::UtcClock::Now());
    Open();
    EnterNumber(Number);
    // Kept for the last line, which compares the count again to prove that the second visit asked
    // for no new code.
    const int sent = server.RequestCount("/api/player/resend/mobile/");
    EXPECT_EQ(sent, 1);
    auto counter = [&] { return dynamic_cast<Text&>(W("StepTwo/ResendTimerCounter")).GetText(); };
    EXPECT_EQ(counter(), "120 ثانیه تا ارسال دوباره کد.");
    EXPECT_FALSE(Shown("StepTwo/ResendButton"));
    // 30 s later the player goes back and enters the number again.
    Platform::Loop::Main().Advance(30, 0.25);
    Click("StepTwo/WrongNumberButton");
    EnterNumber(Number);
    // stoi reads the leading digits and stops at the space. 120 less 30 leaves 90, with one second
    // either way for the frames ticked meanwhile.
    const int shown = std::stoi(counter());
    EXPECT_LE(shown, 91);
    EXPECT_GE(shown, 89);
    // About 90 seconds are left, so 95 carry the countdown past its end and the button takes the
    // counter's place.
    Platform::Loop::Main().Advance(95, 0.25);
    EXPECT_TRUE(Shown("StepTwo/ResendButton"));
    EXPECT_FALSE(Shown("StepTwo/ResendTimerCounter"));
    EXPECT_EQ(Error("StepOne"), "");
    EXPECT_EQ(server.RequestCount("/api/player/resend/mobile/"), sent);
}

TEST_F(SignupFlow, BadInputStaysOnItsStep) {
    EnterNumber("8123456789");
    EXPECT_EQ(Error("StepOne"), LoginSignupErrorMassages::InvalidPhoneNumber);
    EXPECT_TRUE(Shown("StepOne"));
    EnterNumber(Number);
    Type("StepTwo/OtpInputField", "12a45");
    Click("StepTwo/ConfirmButton");
    EXPECT_EQ(Error("StepTwo"), LoginSignupErrorMassages::OTPInvalidInput);
    const std::string right = server.LastCode(Number);
    // The wrong code must differ from the one the server sent, which could itself be 12345.
    Type("StepTwo/OtpInputField", right == "12345" ? "54321" : "12345");
    Click("StepTwo/ConfirmButton");
    ASSERT_TRUE(TickUntil([&] { return !Error("StepTwo").empty(); }));
    EXPECT_EQ(Error("StepTwo"), LoginSignupErrorMassages::OTPInvalidInput);
    EXPECT_TRUE(Shown("StepTwo"));
}

TEST_F(SignupFlow, AnErrorFadesInThenShakesAboutItsPlace) {
    auto& label = dynamic_cast<Text&>(W("StepOne/ErrorText"));
    // A place away from the origin, so that a label put back to zero would be noticed.
    const Platform::Ui::Vector2 place{7, -3};
    label.Rect().anchoredPosition = place;
    // The farthest the label strays from its place over the next frames.
    auto farthestOver = [&](double seconds) {
        float farthest = 0;
        // Adding 0.5 rounds to the nearest frame: 0.12 s times 240 is 28.8 and gives 29 frames.
        for (int i = 0; i < int(seconds * 240 + 0.5); ++i) {
            Platform::Loop::Main().Tick(1.0 / 240);
            const auto p = label.Rect().anchoredPosition;
            // Keeps the largest distance of all frames, since the label may be back near its place
            // on the last one.
            farthest = std::max(farthest, std::hypot(p.x - place.x, p.y - place.y));
        }
        return farthest;
    };
    // Checks the label straight after the click, before a frame has run: the text is set but still
    // fully transparent.
    auto refuse = [&] {
        Type("StepOne/PhoneNumberInputField", "8123456789");
        Click("StepOne/ConfirmButton");
        ASSERT_EQ(Error("StepOne"), LoginSignupErrorMassages::InvalidPhoneNumber);
        EXPECT_EQ(label.color.a, 0);
    };
    refuse();
    // Still while it fades in (the shake begins on the fade's last frame).
    EXPECT_LT(farthestOver(MobileSignupAndSigninFlowHandler::ErrorFadeSeconds), 1e-3);
    EXPECT_EQ(label.color.a, 1);
    // Stops while the shake is still running, so that the next error arrives in the middle of it.
    const float shaken = farthestOver(0.12);
    EXPECT_GT(shaken, 1);
    EXPECT_LE(shaken, MobileSignupAndSigninFlowHandler::ErrorShakeStrength + 1e-4);
    // A second error in mid-shake starts from the label's place, not from where the shake left it.
    refuse();
    EXPECT_EQ(label.Rect().anchoredPosition, place);
    // Long enough for the second fade and shake to end, as the exact place on the next line shows.
    EXPECT_LE(farthestOver(0.4), MobileSignupAndSigninFlowHandler::ErrorShakeStrength + 1e-4);
    EXPECT_EQ(label.Rect().anchoredPosition, place);
}

TEST_F(SignupFlow, StepsSlideInFromBelowInATenthOfASecond) {
    auto& one = W("StepOne");
    auto& two = W("StepTwo");
    auto& three = W("StepThree");
    auto& moderator = W("Moderator");
    // Different places that are not zero, so that a step returned to the origin or to the other
    // step's place would fail.
    one.Rect().anchoredPosition = {10, 20};
    two.Rect().anchoredPosition = {30, 40};
    EnterNumber(Number);
    // The code step enters 2000 below its place while the number step leaves downwards.
    ASSERT_TRUE(Shown("StepTwo"));
    EXPECT_TRUE(Shown("StepOne"));
    EXPECT_LT(two.Rect().anchoredPosition.y, 40);
    // EnterNumber returns as soon as step two shows, with the slide still under way, so the
    // positions are checked as ranges: here from 40 - 2000 = -1960 up to just below 40.
    EXPECT_GE(two.Rect().anchoredPosition.y, 40 - MobileSignupAndSigninFlowHandler::StepSlideDistance);
    EXPECT_LE(one.Rect().anchoredPosition.y, 20);
    EXPECT_EQ(two.Rect().anchoredPosition.x, 30);
    EXPECT_FALSE(moderator.ActiveSelf());
    // The extra hundredth takes the loop past the end of the slide, where both steps must be at
    // rest.
    Platform::Loop::Main().Advance(MobileSignupAndSigninFlowHandler::StepSlideSeconds + 0.01, 0.01);
    EXPECT_FALSE(Shown("StepOne"));
    EXPECT_EQ(one.Rect().anchoredPosition, (Platform::Ui::Vector2{10, 20}));  // put back for the next time
    EXPECT_EQ(two.Rect().anchoredPosition, (Platform::Ui::Vector2{30, 40}));
    EXPECT_TRUE(moderator.ActiveSelf());

    // Code step to profile step: the moderator leaves with the code step.
    EnterCode();
    // EnterCode came back because step two was hidden, so the places checked below are resting
    // places and can be compared exactly.
    ASSERT_TRUE(Shown("StepThree"));
    EXPECT_TRUE(Shown("StepThree/AvatarSubstep"));
    EXPECT_FALSE(Shown("StepThree/NameSubstep"));
    EXPECT_FALSE(Shown("StepTwo"));
    EXPECT_FALSE(moderator.ActiveSelf());
    EXPECT_EQ(three.Rect().anchoredPosition, (Platform::Ui::Vector2{0, 0}));
    EXPECT_EQ(two.Rect().anchoredPosition, (Platform::Ui::Vector2{30, 40}));
}

TEST_F(SignupFlow, TheAvatarStepIsTheProfilePopupInItsAvatarOnlyForm) {
    EnterNumber(Number);
    EnterCode();
    ASSERT_TRUE(Shown("StepThree/AvatarSubstep"));
    const std::string popup = "StepThree/AvatarSubstep/Popup_Profile/";
    // The parts of the full popup that have no use in this form; the section for choosing an
    // avatar stays shown below.
    for (const char* hidden : {"Content/TarveskId", "Content/MyPlayerSection", "Content/OtherPlayersSection",
                               "Content/DataSection", "Content/BackButton", "Background"})
        EXPECT_FALSE(Shown(popup + hidden)) << hidden;
    EXPECT_TRUE(Shown(popup + "Content/EditAvatarSection"));
    auto& avatar = dynamic_cast<Platform::Ui::Image&>(W(popup + "Content/ProfilePresenter/Avatar"));
    EXPECT_EQ(avatar.spriteId, "3");  // reported at once: continuing now takes "3"
    // An avatar the player does not own cannot be taken: darkened, and continuing is refused.
    dynamic_cast<Features::Social::Popup_Profile&>(W("StepThree/AvatarSubstep/Popup_Profile"))
        .AvatarChooser()
        .Avatars()
        .OnAvatarClick("9");
    EXPECT_EQ(avatar.spriteId, "9");
    EXPECT_LT(avatar.color.r, 0.1f);
    Click("StepThree/AvatarSubstep/ContinueButton");
    EXPECT_EQ(Error("StepThree"), LoginSignupErrorMassages::chooseAvatar);
    // Taking an owned avatar afterwards lifts both the darkening and the refusal.
    Click(Cell("1"));
    EXPECT_EQ(avatar.spriteId, "1");
    EXPECT_EQ(avatar.color.r, 1.0f);
    Click("StepThree/AvatarSubstep/ContinueButton");
    EXPECT_TRUE(Shown("StepThree/NameSubstep"));
}
