// Step guides: the steps and their ends, swipes, the dots, closing, and an unknown key.
#include <gtest/gtest.h>

#include "meta/engagement/tutorial/StepGuides.h"
#include "tests/meta/DailyRewardFixture.h"

namespace DailyRewardTest {
namespace {

using namespace Engagement::Tutorial;

// The fixture opens a guide the way the game does: a ShowTutorialBtn names a key, the services
// registered in SetUp resolve it, and the tests then read both the popup and StepGuideService,
// which must agree on the step.
class StepGuides : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        StepGuide_ServiceInstaller().Install();
        TutorialFlowConfig config;
        StepGuideConfig guide;
        guide.tutorialStep = std::string(TutorialStepGuides::ProceduralGuideTutorial::FullName);
        guide.steps = {{"pic_0", "text 0", "title 0"}, {"pic_1", "text 1", "title 1"}, {"pic_2", "text 2", "title 2"}};
        // The twin repeats the key with a single step, so the number of dots tells which of the
        // two entries was used: three for the first, one for the twin.
        StepGuideConfig twin = guide;
        twin.steps.resize(1);
        StepGuideConfig orphan;  // configured, but no guide type of that name
        orphan.tutorialStep = "Features.Engagement.Tutorial.TutorialStepGuides+Nothing";
        orphan.steps = guide.steps;
        config.stepsGuides = {guide, twin, orphan};
        flow = std::make_shared<TutorialFlowService>(config);
        Foundation::ServiceLocator::Register(flow);
        service = Foundation::ServiceLocator::Find<StepGuideService>();
    }
    Popup_StepGuide* Start(std::function<void()> done = nullptr) {
        ShowTutorialBtn button;
        button.tutorialStep = std::string(TutorialStepGuides::ProceduralGuideTutorial::FullName);
        button.Execute(std::move(done));
        return popups->GetPopup<Popup_StepGuide>();
    }
    // Gives the index of the dot with the current sprite, -1 when no dot has it and -2 when more
    // than one does. Comparing the result with a step therefore also proves that exactly one dot
    // is marked.
    int CurrentDot(Popup_StepGuide& p) {
        int at = -1;
        for (size_t i = 0; i < p.Dots().size(); ++i)
            if (p.Dots()[i]->spriteId == Popup_StepGuide::CurrentDot) at = at == -1 ? int(i) : -2;
        return at;
    }
    std::shared_ptr<TutorialFlowService> flow;
    std::shared_ptr<StepGuideService> service;
};

TEST_F(StepGuides, StepsButtonsAndSwipesStopAtBothEnds) {
    auto* popup = Start();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Error, "configured twice"));
    EXPECT_EQ(popup->TutorialText().GetText(), "text 0");
    ASSERT_EQ(popup->Dots().size(), 3u);  // the first config of the key, not the one-step twin
    EXPECT_EQ(CurrentDot(*popup), 0);
    popup->PreviousButton().Click();
    EXPECT_EQ(service->CurrentStep(), 0);
    popup->Slider().OnPointerDown({100, 0});
    popup->Slider().OnDrag({140, 0});
    popup->Slider().OnPointerUp({150, 0});  // right: back, at step 0 nothing
    EXPECT_EQ(service->CurrentStep(), 0);
    struct Move {
        std::function<void()> act;
        int step;
    };
    // Presses at x 200 and releases at 200 + dx, so the sign decides the direction: -1 ends at 199
    // and goes forward, 1 ends at 201 and goes back, 0 is no swipe. One unit is enough.
    auto swipe = [popup](float dx) {
        return [popup, dx] {
            popup->Slider().OnPointerDown({200, 0});
            popup->Slider().OnPointerUp({200 + dx, 0});
        };
    };
    // Starting at step 0, the moves give 1, 2, 2, 2, 2, 1, 0. The order matters because each move
    // starts where the one before it ended; the third and fourth push against the last step.
    const std::vector<Move> moves = {{[popup] { popup->NextButton().Click(); }, 1}, {swipe(-1), 2}, {[popup] { popup->NextButton().Click(); }, 2},
                                     {swipe(-30), 2}, {swipe(0), 2}, {swipe(1), 1}, {[popup] { popup->PreviousButton().Click(); }, 0}};
    for (const auto& m : moves) {
        m.act();
        EXPECT_EQ(service->CurrentStep(), m.step);
        EXPECT_EQ(popup->TutorialTitle().GetText(), "title " + std::to_string(m.step));
        EXPECT_EQ(popup->TutorialPicture().spriteId, "pic_" + std::to_string(m.step));
        EXPECT_EQ(CurrentDot(*popup), m.step);
        EXPECT_FLOAT_EQ(popup->Dots()[size_t(m.step)]->Rect().localScale.x, 1);
    }
    // The moves ended on step 0 after passing through step 1, so dot 1 must have shrunk from full
    // size back to the default scale.
    EXPECT_FLOAT_EQ(popup->Dots()[1]->Rect().localScale.x, popup->defaultDotScaleRatio.x);
}

TEST_F(StepGuides, ClosingRunsTheCompletionOnceAndTheNextOpeningStartsFresh) {
    int done = 0;
    auto* popup = Start([&] { ++done; });
    popup->NextButton().Click();
    popup->NextButton().Click();
    popup->Closing();
    popup->Closing();
    EXPECT_EQ(done, 1);
    // The step and the dots are reset within Closing, before any time passes; the popup itself is
    // checked as gone after the half second below.
    EXPECT_EQ(service->CurrentStep(), 0);
    EXPECT_TRUE(popup->Dots().empty());
    Advance(0.5);
    EXPECT_EQ(OpenCount<Popup_StepGuide>(), 0);
    popup = Start([&] { ++done; });
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->Dots().size(), 3u);
    EXPECT_EQ(CurrentDot(*popup), 0);
    EXPECT_EQ(popup->TutorialText().GetText(), "text 0");
    // The counter is shared by both openings, so 2 means that closing by the button added exactly
    // one more completion.
    popup->Find<Platform::Ui::Button>("Content/CloseButton")->Click();
    EXPECT_EQ(done, 2);
}

TEST_F(StepGuides, AnUnknownKeyOpensNothingAndRunsTheCompletionAtOnce) {
    // A valid guide is opened and closed first, so that the service holds three steps which the
    // failed lookups below must leave alone.
    Start();
    popups->GetPopup<Popup_StepGuide>()->Closing();
    Advance(0.5);
    // The last key has three configured steps but no guide type, so an entry in the config is not
    // enough to open a popup.
    for (const char* key : {"", "Nothing", "Features.Engagement.Tutorial.TutorialStepGuides+Nothing"}) {
        int done = 0;
        ShowTutorialBtn button;
        button.tutorialStep = key;
        button.Execute([&] { ++done; });
        // No time is advanced after Execute, so the completion has to run inside the call itself.
        EXPECT_EQ(done, 1) << key;
        EXPECT_EQ(OpenCount<Popup_StepGuide>(), 0) << key;
    }
    EXPECT_TRUE(capture->Contains(Platform::LogLevel::Warning, "no guide"));
    // The guide set before stays set; nothing shows it.
    EXPECT_EQ(service->Config().steps.size(), 3u);

    auto* radical = popups->OpenPopup<Popup_StepGuideRadical>();
    radical->Find<Platform::Ui::Button>("Content/CloseButton")->Click();
    Advance(0.5);
    EXPECT_EQ(OpenCount<Popup_StepGuideRadical>(), 0);
}

}  // namespace
}  // namespace DailyRewardTest
