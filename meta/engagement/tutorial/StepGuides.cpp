/*
 * Runs the illustrated guides from a start button to a popup that steps through pictures.
 * ShowTutorialBtn opens the popup and triggers the guide event; TutorialFlowService matches the
 * event's type name to a configured guide and passes its steps to StepGuideService. That service
 * holds the current position, which buttons and swipes move, and sends each step to
 * Popup_StepGuide as a StepGuideDto. The steps must be loaded before the first one is drawn, and
 * closing the popup puts the position back to zero.
 */
#include "meta/engagement/tutorial/StepGuides.h"

#include "foundation/AssetManager.h"
#include "foundation/GlobalActionRunner.h"
#include "platform/core/Debug.h"

namespace Engagement::Tutorial {

namespace {

Foundation::GeneralPurposePopupAndStateManager* Popups() { return Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }
std::shared_ptr<StepGuideService> Guides() { return Foundation::ServiceLocator::TryFind<StepGuideService>(); }

// The guide types this build has.
const bool registered = [] {
    // Runs during static initialisation, so the table is filled before a button can ask for a
    // guide. A new guide type needs its own Register call here, or CanStart refuses its key.
    StepGuideRegistry::Register<TutorialStepGuides::ProceduralGuideTutorial>();
    return true;
}();

}  // namespace

TutorialFlowConfig TutorialFlowConfig::Default() {
    TutorialFlowConfig c;
    StepGuideConfig procedural;
    // The key has to equal the event's TypeName(), because OnEvent looks the guide up by that
    // name.
    procedural.tutorialStep = std::string(TutorialStepGuides::ProceduralGuideTutorial::FullName);
    // Gives procedural_guide_1 to procedural_guide_3 as picture names, with empty text and title.
    for (int i = 1; i <= 3; ++i) procedural.steps.push_back({"procedural_guide_" + std::to_string(i), "", ""});
    c.stepsGuides.push_back(std::move(procedural));
    return c;
}

std::map<std::string, StepGuideRegistry::Factory>& StepGuideRegistry::Table() {
    // A function-local static is built on first use, so it already exists when the registration
    // above calls Register during static initialisation.
    static std::map<std::string, Factory> table;
    (void)registered;
    return table;
}

bool StepGuideRegistry::Contains(const std::string& fullName) { return Table().count(fullName) > 0; }

std::unique_ptr<IStepGuide> StepGuideRegistry::Create(const std::string& fullName) {
    auto it = Table().find(fullName);
    return it == Table().end() ? nullptr : it->second();
}

// ---- StepGuideService ----

void StepGuideService::SetConfig(const StepGuideConfig& config) {
    // Replaces the steps but leaves _currentStep alone; the popup's Closing is what resets it.
    stepGuideConfig = config;
    _steps = config.steps;
}

// The index is not checked here: InitialPopup first rejects an empty list, and UpdatePopup first
// checks the range.
StepGuideDto StepGuideService::Dto(int index) const {
    const StepConfig& s = _steps[size_t(index)];
    StepGuideDto dto;
    dto.StepSprite = s.stepImage;
    // Without the localization service the configured picture name stays in use.
    if (auto localization = Foundation::ServiceLocator::TryFind<Foundation::TimeZoneAssetLocalizationProviderService>())
        dto.StepSprite = localization->FindLocalizationEquivalent(s.stepImage);
    dto.StepText = s.stepText;
    dto.StepTitleText = s.tutorialTitle;
    dto.StepCount = int(_steps.size());
    dto.CurrentStep = _currentStep;
    return dto;
}

void StepGuideService::Show(const StepGuideDto& dto) {
    if (auto popups = Popups())
        if (auto* popup = popups->GetPopup<Popup_StepGuide>()) popup->Execute(&dto);
}

void StepGuideService::InitialPopup() {
    if (_steps.empty()) return;
    auto dto = Dto(0);
    Show(dto);
}

void StepGuideService::UpdatePopup() {
    if (_currentStep < 0 || size_t(_currentStep) >= _steps.size()) return;
    Show(Dto(_currentStep));
}

void StepGuideService::NextStep() {
    // The cast to int matters for an empty list: the unsigned size minus one would wrap to a huge
    // number, while here the limit is -1 and nothing moves. With three steps the position stops at
    // 2.
    if (_currentStep < int(_steps.size()) - 1) {
        ++_currentStep;
        UpdatePopup();
    }
}

void StepGuideService::PreviousStep() {
    if (_currentStep > 0) {
        --_currentStep;
        UpdatePopup();
    }
}

void StepGuideService::Execute(Step step) {
    if (step == Step::JustUpdate) InitialPopup();
    else if (step == Step::Next) NextStep();
    else PreviousStep();
}

// ---- TutorialFlowService ----

TutorialFlowService::TutorialFlowService(const TutorialFlowConfig& config) {
    // The guides are stored before the service registers for events, so the first event already
    // finds them.
    SetupConfigs(config.stepsGuides);
    if (auto events = Foundation::ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(this);
}

TutorialFlowService::~TutorialFlowService() = default;

void TutorialFlowService::SetupConfigs(const std::vector<StepGuideConfig>& configs) {
    for (const auto& c : configs)
        if (!_stepsGuides.emplace(c.tutorialStep, c).second)
            Platform::Debug::LogError("[TutorialFlowService]: the guide key \"" + c.tutorialStep + "\" is configured twice; the first is kept");
}

void TutorialFlowService::Execute(const StepGuideConfig& config) {
    if (auto guides = Guides()) guides->SetConfig(config);
}

void TutorialFlowService::OnEvent(const Foundation::GameEvent& e, const void*) {
    // Other game events are dropped here; a guide event without a configured entry is ignored
    // below.
    if (!dynamic_cast<const IStepGuide*>(&e)) return;
    auto it = _stepsGuides.find(std::string(e.TypeName()));
    if (it != _stepsGuides.end()) Execute(it->second);
}

bool TutorialFlowService::CanStart(const std::string& key) const {
    // Both halves are needed: the registry creates the event, and the configuration supplies the
    // steps that event loads.
    return _stepsGuides.count(key) > 0 && StepGuideRegistry::Contains(key);
}

void StepGuide_ServiceInstaller::Install() { RegisterService(std::make_shared<StepGuideService>(), "StepGuideService"); }
void TutorialFlow_ServiceInstaller::Install() { RegisterService(std::make_shared<TutorialFlowService>(), "TutorialFlowService"); }

// ---- buttons and swipes ----

StepGuideBtn::StepGuideBtn(std::string name, Step s) : Button(std::move(name)), step(s) {
    onClick.AddListener([this] { Execute(); });
}

void StepGuideBtn::Execute() {
    if (auto guides = Guides()) guides->Execute(step);
}

void SliderSwipeDetector::OnPointerDown(Platform::Ui::Vector2 position) {
    _isSwiping = true;
    _startPosition = _currentPosition = position;
}

void SliderSwipeDetector::OnDrag(Platform::Ui::Vector2 position) {
    if (_isSwiping) _currentPosition = position;
}

void SliderSwipeDetector::OnPointerUp(Platform::Ui::Vector2 position) {
    // A release without a press before it is ignored.
    if (!_isSwiping) return;
    _isSwiping = false;
    _currentPosition = position;
    // Only horizontal movement counts. Pressing at x 100 and releasing at 40 gives -60 and goes to
    // the next step; 40 to 100 gives 60 and goes back. A plain tap gives 0 and does nothing.
    const float difference = _currentPosition.x - _startPosition.x;
    auto guides = Guides();
    if (!guides || difference == 0) return;
    if (difference > 0) guides->PreviousStep();
    else guides->NextStep();
}

// ---- popups ----

Popup_StepGuide::Popup_StepGuide(std::string name) : BasePopup(std::move(name)) {
    auto& c = ContentRoot();
    picture_ = &c.Add<Platform::Ui::Image>("TutorialPicture");
    title_ = &c.Add<Platform::Ui::Text>("TutorialTitle");
    text_ = &c.Add<Platform::Ui::Text>("TutorialText");
    stepsContent_ = &c.Add<Platform::Ui::Widget>("StepsContent");
    previous_ = &c.Add<StepGuideBtn>("PreviousButton", Step::Previous);
    next_ = &c.Add<StepGuideBtn>("NextButton", Step::Next);
    slider_ = &c.Add<SliderSwipeDetector>("Slider");
    c.Add<Platform::Ui::Button>("CloseButton").onClick.AddListener([this] { Closing(); });
}

void Popup_StepGuide::Execute(const StepGuideDto* dto) {
    if (!dto) return;
    picture_->spriteId = dto->StepSprite;
    text_->SetText(dto->StepText);
    title_->SetText(dto->StepTitleText);
    // Dots are created on the first call and restyled on later ones, so their number stays that of
    // the first dto until Closing clears them.
    if (_dots.empty()) {
        for (int i = 0; i < dto->StepCount; ++i) {
            // dotNames_ is not reset on closing, so a reused popup goes on from Dot_0 to Dot_2
            // with Dot_3 and never repeats a name.
            auto& dot = stepsContent_->Add<Platform::Ui::Image>("Dot_" + std::to_string(dotNames_++), DefaultDot);
            dot.Rect().localScale = {1, 1, 1};
            _dots.push_back(&dot);
        }
    } else {
        for (auto* dot : _dots) {
            dot->spriteId = DefaultDot;
            dot->Rect().localScale = {defaultDotScaleRatio.x, defaultDotScaleRatio.y, 0};
        }
    }
    // Runs after every dot has its default look, so just one stands out; a position outside the
    // dots highlights none.
    if (dto->CurrentStep >= 0 && size_t(dto->CurrentStep) < _dots.size()) {
        _dots[size_t(dto->CurrentStep)]->spriteId = CurrentDot;
        _dots[size_t(dto->CurrentStep)]->Rect().localScale = {1, 1, 1};
    }
}

void Popup_StepGuide::Closing() {
    if (IsClosing()) return;
    // The action is moved out and the member cleared before the call, so a callback that re-enters
    // Closing cannot run it twice, and one that sets a new action does not lose it.
    auto action = std::move(onComplete);
    onComplete = nullptr;
    if (action) action();
    stepsContent_->DestroyChildren();
    // DestroyChildren has removed the widgets these pointers refer to; an empty list also makes
    // the next Execute build new dots.
    _dots.clear();
    if (auto guides = Guides()) guides->Reset();
    Close(nullptr, 0.1);
}

Popup_StepGuideRadical::Popup_StepGuideRadical(std::string name) : BasePopup(std::move(name)) {
    ContentRoot().Add<Platform::Ui::Button>("CloseButton").onClick.AddListener([this] { Close(nullptr, 0.1); });
}

// ---- ShowTutorialBtn ----

void ShowTutorialBtn::Execute(std::function<void()> onComplete) {
    auto flow = Foundation::ServiceLocator::TryFind<TutorialFlowService>();
    auto popups = Popups();
    // Checked before the popup opens, so a key that cannot start leaves no empty popup on screen.
    if (!flow || !popups || !flow->CanStart(tutorialStep)) {
        Platform::Debug::LogWarning("[ShowTutorialBtn]: no guide \"" + tutorialStep + "\"; nothing is shown");
        if (onComplete) onComplete();
        return;
    }
    auto* popup = popups->OpenPopup<Popup_StepGuide>();
    if (!popup) {
        if (onComplete) onComplete();
        return;
    }
    // From here the popup owns the completion and runs it on Closing; the early returns above run
    // it directly instead.
    popup->SetAction(std::move(onComplete));
    // Must precede InitialPopup, since this event is what loads the steps into StepGuideService.
    if (auto guide = StepGuideRegistry::Create(tutorialStep)) guide->Trigger();
    // The popup's buttons start with it: they show the first step.
    if (auto guides = Guides()) guides->InitialPopup();
}

}  // namespace Engagement::Tutorial
