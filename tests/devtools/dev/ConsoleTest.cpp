// Developer builds only: the console's discovery, grouping, prompt, shortcuts, error signal,
// initialisation and frame rate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "devtools/dev/console/ButtonDragabler.h"
#include "devtools/dev/console/DevelopmentConsole.h"
#include "devtools/dev/console/DevelopmentConsoleInitializers.h"
#include "devtools/dev/console/FPSProfiler.h"
#include "devtools/dev/console/MultiKeyDictionary.h"
#include "foundation/ServiceLocator.h"
#include "platform/core/Debug.h"

namespace {

using namespace Devtools::Dev;

// Option types of the tests' own, recorded in place of the application's.
struct First : DevelopmentOptionsDefinition {
    // Shared by all the option types here, and cleared in SetUp so that a test sees its own calls
    // alone.
    static inline std::vector<std::string> calls;
    static void A() { calls.push_back("A"); }
    // to_string writes a float with six decimals, so 1.5 is recorded as 1.500000.
    static void B(int n, float f, std::string s) { calls.push_back("B " + std::to_string(n) + " " + std::to_string(f) + " " + s); }
    static void Chord() { calls.push_back("chord"); }
    // Not static, so the console has no object to call it on; discovery must log an error and
    // leave it out.
    void Instance() {}
};
// The pure virtual function makes the type abstract. Hidden() is static and could be called, so
// its absence from the console is due to the type alone.
struct Abstract : DevelopmentOptionsDefinition {
    virtual void Pure() = 0;
    static void Hidden() { First::calls.push_back("hidden"); }
};
// A parameter type for which the prompt has no conversion.
struct Unsupported {};
struct Odd : DevelopmentOptionsDefinition {
    static void Takes(Unsupported, int n) { First::calls.push_back("odd " + std::to_string(n)); }
};

// Stands in for the application's option types. The order matters: groups appear in the order in
// which their names first turn up, and "Shared" is used by all three types. Silent has no option
// text and an empty chord, so it adds a shortcut but no button.
std::vector<OptionTypeInfo> TestTypes() {
    OptionTypeInfo first{"Tests::First", false,
                         {Marked(StaticMethod("A", &First::A), DevOptionAttribute{"Shared", "Run A"}),
                          Marked(InstanceMethod("Instance", &First::Instance), DevOptionAttribute{"Shared", "Instance"}),
                          Marked(StaticMethod("Chord", &First::Chord), DevOptionAttribute{"Own", "Chord"},
                                 ShortCutAttribute{{KeyCode::LeftControl, KeyCode::K}}),
                          Marked(StaticMethod("B", &First::B, {"n", "f", "s"}), DevOptionAttribute{"Own", "Run B"})}};
    OptionTypeInfo abstract{"Tests::Abstract", true,
                            {Marked(StaticMethod("Hidden", &Abstract::Hidden), DevOptionAttribute{"Shared", "Hidden"})}};
    OptionTypeInfo odd{"Tests::Odd", false,
                       {Marked(StaticMethod("Takes", &Odd::Takes, {"thing", "n"}), DevOptionAttribute{"Shared", "Odd"}),
                        Marked(StaticMethod("Silent", &First::A), std::nullopt, ShortCutAttribute{{}})}};
    return {first, abstract, odd};
}

class Console : public ::testing::Test {
protected:
    void SetUp() override {
        First::calls.clear();
        Keyboard::Current().Clear();
        Foundation::ServiceLocator::Clear();
    }
    void TearDown() override {
        Keyboard::Current().Clear();
        Foundation::ServiceLocator::Clear();
    }
    // The captions of a group's buttons, in display order.
    static std::vector<std::string> Labels(const OptionGroup& g) {
        std::vector<std::string> out;
        for (auto* o : g.Options()) out.push_back(o->CommandNameText());
        return out;
    }
    // As a member, the replacement is in place before SetUp runs and lasts until the fixture is
    // destroyed.
    DevOptionsRegistry::Override types{TestTypes()};
};

// Of the four commands marked "Shared", two remain: Instance is not static and Hidden sits in an
// abstract type.
TEST_F(Console, DiscoversConcreteTypesInOrderAndGroupsByFirstAppearance) {
    Platform::LogCapture capture;
    DevelopmentConsolePanel panel;
    panel.Init(std::make_shared<DevelopmentConsoleManager>());
    EXPECT_TRUE(capture.Contains(Platform::LogLevel::Error, "Method Instance in Tests::First is not static."));
    const auto groups = panel.Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->GroupName(), "Shared");
    // The earlier type's commands first; the abstract type is never searched.
    EXPECT_EQ(Labels(*groups[0]), (std::vector<std::string>{"Run A", "Odd"}));
    EXPECT_EQ(groups[1]->GroupName(), "Own");
    EXPECT_EQ(Labels(*groups[1]), (std::vector<std::string>{"Chord", "Run B"}));
    EXPECT_EQ(groups[1]->Options()[0]->ShortcutText(), "LeftControl+K");
    EXPECT_EQ(groups[0]->Options()[0]->ShortcutText(), "");
    // Chord and Silent. The empty chord is kept as an entry, though it has no button.
    EXPECT_EQ(panel.Manager()->Shortcuts().size(), 2u);

    // Excluded by full name, or all excluded: nothing.
    DevelopmentConsolePanel none;
    // Tests::Abstract need not be named, as it is skipped anyway.
    none.Init(std::make_shared<DevelopmentConsoleManager>(std::set<std::string>{"Tests::First", "Tests::Odd"}));
    EXPECT_TRUE(none.Groups().empty());
    EXPECT_TRUE(none.Manager()->Shortcuts().empty());
}

TEST_F(Console, ACommandWithoutParametersRunsAtOnceAndOthersAskFirst) {
    DevelopmentConsolePanel panel;
    panel.Init(std::make_shared<DevelopmentConsoleManager>());
    panel.Toggle();  // the buttons are on the tools panel
    // The "Own" group holds Chord and then Run B, so own[1] below is the command with three
    // parameters.
    auto own = panel.Groups()[1]->Options();
    panel.Groups()[0]->Options()[0]->ButtonWidget().Click();
    EXPECT_EQ(First::calls, std::vector<std::string>{"A"});
    EXPECT_FALSE(panel.Prompt().ActiveSelf());

    own[1]->ButtonWidget().Click();
    auto& prompt = panel.Prompt();
    ASSERT_TRUE(prompt.ActiveSelf());
    ASSERT_EQ(prompt.InputFields().size(), 3u);
    EXPECT_EQ(CommandInputPrompt::Placeholder(*prompt.InputFields()[0]), "n");
    EXPECT_EQ(prompt.InputFields()[0]->GetContentType(), Platform::Ui::ContentType::IntegerNumber);
    EXPECT_EQ(prompt.InputFields()[1]->GetContentType(), Platform::Ui::ContentType::DecimalNumber);
    EXPECT_EQ(prompt.InputFields()[2]->GetContentType(), Platform::Ui::ContentType::Standard);

    // A whole number too large for an int keeps the prompt open and raises the error signal.
    int errors = 0;
    panel.onErrorDetected = [&] { ++errors; };
    // An int ends at 2147483647, so this text passes the field's integer type but not the
    // conversion.
    prompt.InputFields()[0]->SetText("99999999999");
    prompt.InputFields()[1]->SetText("1.5");
    prompt.InputFields()[2]->SetText("text");
    prompt.Execute();
    EXPECT_TRUE(prompt.ActiveSelf());
    EXPECT_EQ(errors, 1);
    // Still just the "A" from before: a failed conversion must not call the command at all.
    EXPECT_EQ(First::calls.size(), 1u);
    // Only the first field is corrected. The other two keep their text after the failure, and the
    // second Execute() uses them as they are.
    prompt.InputFields()[0]->SetText("-7");
    prompt.Execute();
    EXPECT_FALSE(prompt.ActiveSelf());
    EXPECT_TRUE(prompt.InputFields().empty());
    EXPECT_EQ(First::calls.back(), "B -7 1.500000 text");
}

// The error count follows the steps: one from Init() for the instance method, a second when the
// prompt opens, a third when the command runs. The command is called all the same, with an empty
// value in the first place and 4 in the second.
TEST_F(Console, AnUnsupportedParameterIsLoggedAndPassedEmpty) {
    Platform::LogCapture capture;
    DevelopmentConsolePanel panel;
    panel.Init(std::make_shared<DevelopmentConsoleManager>());
    panel.Toggle();
    panel.Groups()[0]->Options()[1]->ButtonWidget().Click();
    auto& prompt = panel.Prompt();
    ASSERT_EQ(prompt.InputFields().size(), 2u);  // the field is still added
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 2u);  // the instance method, then the parameter
    prompt.InputFields()[1]->SetText("4");
    prompt.Execute();
    EXPECT_EQ(First::calls, std::vector<std::string>{"odd 4"});
    EXPECT_EQ(capture.Count(Platform::LogLevel::Error), 3u);
    EXPECT_TRUE(capture.Contains("is not supproted"));
}

TEST_F(Console, AChordFiresOnceOnTheFrameThatCompletesIt) {
    DevelopmentConsolePanel panel;
    panel.Init(std::make_shared<DevelopmentConsoleManager>());
    auto& keys = Keyboard::Current();
    // One frame as the application would run it: the console looks at the keys first, then
    // EndFrame() makes new presses count as held. In the other order a press would be over before
    // the console saw it.
    auto frame = [&] {
        panel.Update(keys);
        keys.EndFrame();
    };
    keys.Press(KeyCode::LeftControl);
    frame();
    keys.Press(KeyCode::K);
    // Control is held and K is new, so the chord is complete here. The two frames after it have
    // both keys held but none new, and must not fire again.
    frame();
    frame();
    frame();
    EXPECT_EQ(First::calls, std::vector<std::string>{"chord"});
    // Control stays down; pressing K again is enough to complete the chord a second time.
    keys.Release(KeyCode::K);
    frame();
    keys.Press(KeyCode::K);
    frame();
    EXPECT_EQ(First::calls.size(), 2u);
    // Both keys new in the same frame count once; an empty chord never fires.
    keys.Clear();
    keys.Press(KeyCode::LeftControl);
    keys.Press(KeyCode::K);
    frame();
    EXPECT_EQ(First::calls.size(), 3u);
    // "All keys pressed" is trivially true for an empty list, so this case needs its own answer.
    // Otherwise Silent would fire in each frame.
    EXPECT_FALSE(DevelopmentConsolePanel::ArePressed({}, keys));
}

TEST_F(Console, ErrorsAndExceptionsRaiseTheSignalWarningsDoNot) {
    DevelopmentConsolePanel panel;
    panel.Init(std::make_shared<DevelopmentConsoleManager>());
    int errors = 0;
    panel.onErrorDetected = [&] { ++errors; };
    Platform::Debug::LogWarning("a warning");
    Platform::Debug::Log("a line");
    EXPECT_EQ(errors, 0);
    Platform::Debug::LogError("an error");
    // Exceptions arrive through the log stream and count like errors, which makes two signals in
    // all.
    Devtools::LogMessageStream::LogException("an exception", "at Somewhere()");
    EXPECT_EQ(errors, 2);
    // A second Init rebuilds: one set of entries, one listener.
    panel.Init(std::make_shared<DevelopmentConsoleManager>());
    EXPECT_EQ(panel.Groups().size(), 2u);
    errors = 0;
    Platform::Debug::LogError("once");
    EXPECT_EQ(errors, 1);
}

// The callbacks are recorded in order, so the check also shows that one toggle raises one event.
TEST_F(Console, TheToolsPanelStartsHiddenAndToggles) {
    DevelopmentConsolePanel panel;
    std::vector<std::string> events;
    panel.onToolsPanelOpened = [&] { events.push_back("opened"); };
    panel.onToolsPanelClosed = [&] { events.push_back("closed"); };
    EXPECT_FALSE(panel.ToolsPanel().ActiveSelf());
    panel.Toggle();
    EXPECT_TRUE(panel.ToolsPanel().ActiveSelf());
    panel.Toggle();
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
}

TEST_F(Console, TheConfigurationDecidesWhetherAnythingIsDiscovered) {
    auto configurations = std::make_shared<Foundation::ConfigurationManager>();
    Foundation::ServiceLocator::Register(configurations);
    auto configuration = std::make_shared<DevelopmentConsoleConfiguration>();
    // Cast to the configurer interface, so that it is registered as the configuration of the
    // initialiser and not under its own class.
    configurations->Register(std::static_pointer_cast<Foundation::Configurer<CofigurableDevelopmentConsoleInitilizer>>(configuration));

    DevelopmentConsolePanel off;
    CofigurableDevelopmentConsoleInitilizer offInit(off);
    // A disabled configuration hides the panel and never gives it a manager, so no option types
    // are searched.
    offInit.Init();  // isEnabled defaults to false
    EXPECT_FALSE(off.ActiveSelf());
    EXPECT_EQ(off.Manager(), nullptr);
    EXPECT_TRUE(off.Groups().empty());

    configuration->isEnabled = true;
    // A name that matches no known type is dropped; the set checked below keeps Tests::Odd alone.
    configuration->typeNameOfOptionsDefinitionsToExclude = {"Tests::Odd", "No::SuchType"};
    DevelopmentConsolePanel on;
    // With autoInitialize the constructor already initialises the panel. The explicit Init() after
    // it must not double the groups, which is why their number is checked.
    CofigurableDevelopmentConsoleInitilizer onInit(on, /*autoInitialize=*/true);
    onInit.Init();  // the application manager's call after the automatic one
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_EQ(onInit.optionDefinitionsToExclude, std::set<std::string>{"Tests::Odd"});
    ASSERT_EQ(on.Groups().size(), 2u);
    EXPECT_EQ(Labels(*on.Groups()[0]), std::vector<std::string>{"Run A"});
}

// The report popup's seam: the application's console service, built from the developer
// configuration file.
TEST(DevelopmentConsoleService, TogglesOnlyAConsoleItsConfigurationEnabled) {
    const auto dir = std::filesystem::temp_directory_path() / ("pv-console-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The same steps run for both settings, with the expected values derived from the flag.
    for (bool enabled : {false, true}) {
        const auto file = dir / (enabled ? "on.json" : "off.json");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the service reads it.
        std::ofstream(file) << R"({"console": {"isEnabled": )" << (enabled ? "true" : "false") << "}}";
        ::setenv("PARDAVEL_DEV_CONFIG", file.c_str(), 1);
        Foundation::ServiceLocator::Clear();
        {
            // The block destroys the service, and the lookup after it shows that its panel has
            // left the UI tree as well.
            DevelopmentConsoleService service;
            EXPECT_EQ(service.Panel().ActiveSelf(), enabled);
            EXPECT_EQ(service.Panel().Groups().empty(), !enabled);
            // With the console disabled the toggle must have no effect, so the tools panel stays
            // hidden.
            service.TogglePanel();
            EXPECT_EQ(service.Panel().ToolsPanel().ActiveSelf(), enabled);
        }
        EXPECT_EQ(Platform::Ui::UiRoot::Find("DevelopmentConsolePanel"), nullptr);
        ::unsetenv("PARDAVEL_DEV_CONFIG");
    }
    Foundation::ServiceLocator::Clear();
    std::filesystem::remove_all(dir);
}

// Uses the application's own registered options and not the test types; excluding the developer
// scene options leaves the two example groups.
TEST(ConsoleExamples, Option2OpensOneIntegerFieldNamedValue) {
    Platform::LogCapture capture;
    DevelopmentConsolePanel panel;
    DevelopmentConsoleInitializer init(panel, {"Devtools::Dev::DeveloperSceneOptions"});
    panel.Toggle();
    const auto groups = panel.Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->GroupName(), "Example DevOptions 1");
    ASSERT_EQ(groups[0]->Options().size(), 2u);
    groups[0]->Options()[1]->ButtonWidget().Click();
    ASSERT_EQ(panel.Prompt().InputFields().size(), 1u);
    EXPECT_EQ(CommandInputPrompt::Placeholder(*panel.Prompt().InputFields()[0]), "value");
    panel.Prompt().InputFields()[0]->SetText("3");
    panel.Prompt().Execute();
    EXPECT_TRUE(capture.Contains("ExampleDevOptions1:Option1:3"));
    // This command has no parameters, so the click runs it without a prompt.
    groups[1]->Options()[0]->ButtonWidget().Click();
    EXPECT_TRUE(capture.Contains("ExampleDevOptions2:Option3"));
}

TEST(FPSProfiler, TheReadoutChangesPerIntervalWhileStatisticsSampleEveryFrame) {
    FPSProfiler profiler(0.5f);
    profiler.StartProfiling();
    std::vector<std::string> readouts;
    // All are exact binary fractions, so the sums reach 0.5 exactly and the intervals end on the
    // intended frames without rounding.
    const float frames[] = {0.125f, 0.125f, 0.125f, 0.125f, 0.25f, 0.25f, 0.125f, 0.125f, 0.125f, 0.125f};
    for (float dt : frames) {
        profiler.Update(dt);
        readouts.push_back(profiler.Text());
    }
    // Intervals end on frame 4 (4 frames / 0.5 s = 8), frame 6 (2 frames: 4) and frame 10
    // (8), the frame included; the readout holds between.
    EXPECT_EQ(readouts, (std::vector<std::string>{"0", "0", "0", "8", "8", "4", "4", "4", "4", "8"}));
    EXPECT_EQ(profiler.TotalFrames(), 10);
    // The ten samples add up to 16 + 16 + 8 = 40, which makes 4 per frame.
    EXPECT_FLOAT_EQ(profiler.AverageFps(), 4.0f);  // 0 x3, 8 x2, 4 x4, 8: one sample a frame
    // The zeros shown before the first interval ends are samples too, so they set the minimum.
    EXPECT_FLOAT_EQ(profiler.MinFps(), 0.0f);
    EXPECT_FLOAT_EQ(profiler.MaxFps(), 8.0f);
    Platform::LogCapture capture;
    profiler.StopProfiling();
    EXPECT_TRUE(capture.Contains("Average: 4 | Min: 0 | Max: 8"));
}

TEST(ButtonDragabler, ADragPastTheThresholdMovesTheButtonAndSwallowsTheTap) {
    Platform::Ui::Button button("DevButton");
    // The threshold is a distance in a straight line: (3, 4) is 5 units away, (6, 8) is exactly 10
    // and already counts as a drag.
    ButtonDragabler drag(button, 10);
    drag.OnBeginDrag({0, 0});
    EXPECT_FALSE(drag.OnDrag({3, 4}));  // 5 units: still a tap
    EXPECT_TRUE(button.interactable);
    EXPECT_TRUE(drag.OnDrag({6, 8}));   // 10 units
    // A button that is not interactable ignores the release that ends the drag; OnEndDrag() makes
    // it usable again.
    EXPECT_FALSE(button.interactable);
    // The button moves by the whole offset from the start, not just by the part beyond the
    // threshold.
    EXPECT_EQ(button.Rect().anchoredPosition, (Platform::Ui::Vector2{6, 8}));
    drag.OnEndDrag();
    EXPECT_TRUE(button.interactable);
    EXPECT_FALSE(drag.IsDragging());
}

TEST(MultiKeyDictionary, IndexingCreatesTheInnerDictionary) {
    MultiKeyDictionary<std::string, int, std::string> d;
    EXPECT_FALSE(d.ContainsKey("a", 1));
    // Indexing by the outer key creates an empty inner dictionary. ContainsKey() needs both keys,
    // so it stays false until a value is stored under 1, and it is also false for an outer key
    // that was never used.
    EXPECT_TRUE(d["a"].empty());
    EXPECT_FALSE(d.ContainsKey("a", 1));
    d["a"][1] = "x";
    EXPECT_TRUE(d.ContainsKey("a", 1));
    EXPECT_FALSE(d.ContainsKey("b", 1));
}

}  // namespace
