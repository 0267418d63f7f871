#pragma once
// Step guides: short illustrated tutorials shown in a popup, one step at a time, with a dot per
// step, next and previous buttons and swipes. Guides are configured by key; a guide is started
// by the key's guide event, found in a registry of guide types by their full names.
//
//   Popup_StepGuide/Content/{TutorialPicture, TutorialTitle, TutorialText, StepsContent/Dot_<n>,
//                            PreviousButton, NextButton, Slider, CloseButton}
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Vector2.h"
#include "ui/BasePopup.h"

namespace Engagement::Tutorial {

struct StepConfig {
    std::string stepImage;
    std::string stepText;
    std::string tutorialTitle;
};

struct StepGuideConfig {
    std::string tutorialStep;
    std::vector<StepConfig> steps;
    bool canShow = true;
};

struct TutorialFlowConfig {
    std::vector<StepGuideConfig> stepsGuides;
    // The shipped guides: the procedural guide before the first random match.
    static TutorialFlowConfig Default();
};

struct StepGuideDto {
    std::string StepText;
    std::string StepSprite;
    int CurrentStep = 0;
    int StepCount = 0;
    std::string StepTitleText;
};

enum class Step { Previous = 0, Next = 1, JustUpdate = 2 };

// A guide event: triggering it propagates it, and the flow service sets up its guide.
class IStepGuide : public Foundation::GameEvent {
public:
    virtual void Trigger() const { Foundation::EventManager::PropagateIfRegistered(*this); }
};

struct TutorialStepGuides {
    struct ProceduralGuideTutorial : IStepGuide {
        static constexpr std::string_view FullName = "Features.Engagement.Tutorial.TutorialStepGuides+ProceduralGuideTutorial";
        std::string_view TypeName() const override { return FullName; }
    };
};

// The guide event types by full name.
class StepGuideRegistry {
public:
    using Factory = std::function<std::unique_ptr<IStepGuide>()>;
    static bool Contains(const std::string& fullName);
    static std::unique_ptr<IStepGuide> Create(const std::string& fullName);
    template <class T>
    static void Register() {
        Table()[std::string(T::FullName)] = [] { return std::make_unique<T>(); };
    }

private:
    static std::map<std::string, Factory>& Table();
};

class Popup_StepGuide;

class StepGuideService : public Foundation::IService {
public:
    void SetConfig(const StepGuideConfig& config);
    void InitialPopup();
    void UpdatePopup();
    void NextStep();
    void PreviousStep();
    void Execute(Step step);
    void Reset() { _currentStep = 0; }
    int CurrentStep() const { return _currentStep; }
    const StepGuideConfig& Config() const { return stepGuideConfig; }

private:
    StepGuideDto Dto(int index) const;
    void Show(const StepGuideDto& dto);
    std::vector<StepConfig> _steps;
    int _currentStep = 0;
    StepGuideConfig stepGuideConfig;
};

class TutorialFlowService : public Foundation::IService, public Foundation::EventListener {
public:
    explicit TutorialFlowService(const TutorialFlowConfig& config = TutorialFlowConfig::Default());
    ~TutorialFlowService() override;
    // A repeated key is logged; the first is kept.
    void SetupConfigs(const std::vector<StepGuideConfig>& configs);
    void Execute(const StepGuideConfig& config);
    void OnEvent(const Foundation::GameEvent& gameEvent, const void* sender) override;
    // A guide that a key starts: configured and of a registered guide type.
    bool CanStart(const std::string& key) const;

private:
    std::map<std::string, StepGuideConfig> _stepsGuides;
};

class StepGuide_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};
class TutorialFlow_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

// A next, previous or refresh button of the guide popup.
class StepGuideBtn : public Platform::Ui::Button {
public:
    StepGuideBtn(std::string name, Step step);
    void Execute();
    Step step;
};

// Swipes on the popup: right steps back, left steps on; any distance counts.
class SliderSwipeDetector : public Platform::Ui::Widget {
public:
    explicit SliderSwipeDetector(std::string name) : Widget(std::move(name)) {}
    void OnPointerDown(Platform::Ui::Vector2 position);
    void OnDrag(Platform::Ui::Vector2 position);
    void OnPointerUp(Platform::Ui::Vector2 position);

private:
    Platform::Ui::Vector2 _startPosition, _currentPosition;
    bool _isSwiping = false;
};

class Popup_StepGuide : public BasePopup {
public:
    static constexpr const char* CurrentDot = "dot_current";
    static constexpr const char* DefaultDot = "dot_default";

    explicit Popup_StepGuide(std::string name = "Popup_StepGuide");
    void Execute(const StepGuideDto* dto);
    void SetAction(std::function<void()> onComplete) { this->onComplete = std::move(onComplete); }
    void Closing();

    Platform::Ui::Image& TutorialPicture() const { return *picture_; }
    Platform::Ui::Text& TutorialText() const { return *text_; }
    Platform::Ui::Text& TutorialTitle() const { return *title_; }
    const std::vector<Platform::Ui::Image*>& Dots() const { return _dots; }
    StepGuideBtn& NextButton() const { return *next_; }
    StepGuideBtn& PreviousButton() const { return *previous_; }
    SliderSwipeDetector& Slider() const { return *slider_; }
    Platform::Ui::Vector2 defaultDotScaleRatio{0.7f, 0.7f};

private:
    Platform::Ui::Image* picture_;
    Platform::Ui::Text *text_, *title_;
    Platform::Ui::Widget* stepsContent_;
    std::vector<Platform::Ui::Image*> _dots;
    StepGuideBtn *next_, *previous_;
    SliderSwipeDetector* slider_;
    std::function<void()> onComplete;
    int dotNames_ = 0;
};

// The second guide popup (the radical match's); its close button closes it.
class Popup_StepGuideRadical : public BasePopup {
public:
    explicit Popup_StepGuideRadical(std::string name = "Popup_StepGuideRadical");
};

// Starts the guide named by tutorialStep. An unknown key opens nothing: the completion runs at
// once, so what waits on the guide (the first match's search) still goes on.
class ShowTutorialBtn {
public:
    std::string tutorialStep;
    void Execute(std::function<void()> onComplete);
    void Execute() { Execute(nullptr); }
};

}  // namespace Engagement::Tutorial
