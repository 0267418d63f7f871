/*
 * Steps the one main loop by hand to check game objects, components, scene loads, owned routines,
 * the back key and the screen size. Probe components write their life-cycle calls into a shared
 * journal, so tests can compare whole sequences of calls. The loop and the journal outlive a test,
 * so the fixture resets both before each one. Destroy takes effect at the end of a frame, so tests
 * tick before they check that something is gone; a scene load removes the old objects before it
 * returns.
 */
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Input.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"

using namespace Platform;

namespace {

// Global so that probes and the scene builders, which capture nothing, can write to it; entries
// stand in the order of the calls.
std::vector<std::string> journal;

class Probe : public Component {
public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    int updates = 0;
    bool destroySelfOnUpdate = false;
    bool throwOnUpdate = false;

protected:
    void Awake() override { journal.push_back(tag_ + ".Awake"); }
    void Start() override { journal.push_back(tag_ + ".Start"); }
    // Counts and journals before it acts on the flags, so an update that throws or destroys its
    // object is still recorded.
    void Update() override {
        ++updates;
        journal.push_back(tag_ + ".Update");
        if (throwOnUpdate) throw std::runtime_error(tag_ + " update boom");
        if (destroySelfOnUpdate) {
            // Destroys the whole object, not just this component; the entry after it proves that
            // the running Update is allowed to finish.
            GameObject::Destroy(&GetGameObject());
            journal.push_back(tag_ + ".StillRunning");
        }
    }
    void OnDestroy() override { journal.push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

// Lives across scene loads; a second copy destroys itself.
class Manager : public Component {
public:
    bool kept = false;

protected:
    void Awake() override { kept = KeepSingleInstance(*this); }
};

class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetStderrSink(false);
        loop.Reset();
        // Cleared after the reset, so entries written up to or during the reset do not reach the
        // test.
        journal.clear();
    }
    void TearDown() override {
        loop.Reset();
        Debug::SetStderrSink(true);
    }
    Loop& loop = Loop::Main();
};

TEST_F(ObjectsTest, LifeCycleAndDeferredDestructionAtFrameEnd) {
    auto& go = GameObject::Create("probe");
    auto& probe = go.AddComponent<Probe>("p");
    Handle<GameObject> handle(&go);
    // Only the object is destroyed later, yet the handle to its component must turn false as well.
    Handle<Probe> probeHandle(&probe);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake"}));
    loop.Tick(0.1);
    loop.Tick(0.1);
    EXPECT_EQ(probe.updates, 2);
    // Either switch alone must stop updates: first the object is inactive, then the object is
    // active but the component disabled. The count stays at 2 through both ticks.
    go.SetActive(false);
    loop.Tick(0.1);
    probe.SetEnabled(false);
    go.SetActive(true);
    loop.Tick(0.1);
    EXPECT_EQ(probe.updates, 2);
    probe.SetEnabled(true);

    journal.clear();
    probe.destroySelfOnUpdate = true;
    loop.AtEndOfFrame([] { journal.push_back("endOfFrame"); });
    // The hook stays registered for the last tick too, but adds nothing there because the handle
    // is false by then.
    loop.AddFrameHook([&] {
        // Within the frame of the Destroy the object is still reachable.
        if (handle) journal.push_back("hook sees it");
    });
    loop.Tick(0.1);
    // The order within a frame is hooks, component updates, end-of-frame callbacks, then
    // destruction. There is no second p.Start, so enabling a component again does not restart it.
    EXPECT_EQ(journal, (std::vector<std::string>{"hook sees it", "p.Update", "p.StillRunning", "endOfFrame",
                                                 "p.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_TRUE(handle.IsDestroyed());
    EXPECT_FALSE(probeHandle);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(GameObject::Find("probe"), nullptr);
    loop.Tick(0.1);
    EXPECT_EQ(journal.size(), 5u);  // no more calls of any kind
}

TEST_F(ObjectsTest, StartRunsBeforeTheFirstUpdateOfEveryNewComponent) {
    auto& a = GameObject::Create("a");
    a.AddComponent<Probe>("a");
    loop.Tick(0.1);
    auto& b = GameObject::Create("b");
    b.AddComponent<Probe>("b");
    loop.Tick(0.1);
    // In the second frame b.Start comes before a.Update: new components start before any component
    // updates, and a.Start is not repeated.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.Start", "a.Update", "b.Awake", "b.Start", "a.Update",
                                                 "b.Update"}));
}

TEST_F(ObjectsTest, AThrowingComponentIsLoggedAndTheOthersGoOn) {
    LogCapture cap;
    auto& bad = GameObject::Create("bad").AddComponent<Probe>("bad");
    bad.throwOnUpdate = true;
    auto& good = GameObject::Create("good").AddComponent<Probe>("good");
    // One second at the default 1/30 s per frame gives 30 updates. The throwing probe reaches 30
    // as well, so an exception does not disable a component.
    loop.Advance(1.0);
    EXPECT_EQ(good.updates, 30);
    EXPECT_EQ(bad.updates, 30);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "bad update boom"));
}

TEST_F(ObjectsTest, FindsFirstAndAllOfAType) {
    auto& a = GameObject::Create("a");
    auto& pa = a.AddComponent<Probe>("a");
    auto& b = GameObject::Create("b");
    b.AddComponent<Manager>();
    auto& pb = b.AddComponent<Probe>("b");
    auto& c = GameObject::Create("c");
    auto& pc = c.AddComponent<Probe>("c");
    c.SetActive(false);
    EXPECT_EQ(FindObjectOfType<Probe>(), &pa);
    // Results come in creation order, and the inactive c is left out unless the argument true asks
    // for it.
    EXPECT_EQ(FindObjectsOfType<Probe>(), (std::vector<Probe*>{&pa, &pb}));
    EXPECT_EQ(FindObjectsOfType<Probe>(true), (std::vector<Probe*>{&pa, &pb, &pc}));
    // A search by base class matches derived components, so the first Probe answers for Component.
    EXPECT_EQ(FindObjectOfType<Component>(), &pa);
    EXPECT_EQ(b.GetComponent<Probe>(), &pb);
    GameObject::Destroy(&pa);  // a component alone
    // A tick of zero length is still a full frame, which is enough to carry out the pending
    // Destroy.
    loop.Tick(0);
    EXPECT_TRUE(a.IsAlive());
    EXPECT_EQ(a.GetComponent<Probe>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(), &pb);
}

TEST_F(ObjectsTest, SceneLoadDestroysTheSceneAndKeepsTheKeptSingleton) {
    SceneManager::Register("Menu", [] {
        GameObject::Create("app").AddComponent<Manager>();
        GameObject::Create("menu").AddComponent<Probe>("menu");
    });
    SceneManager::Register("Match", [] { GameObject::Create("board").AddComponent<Probe>("board"); });

    ASSERT_TRUE(SceneManager::Load("Menu"));
    auto* first = FindObjectOfType<Manager>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->kept);
    Handle<GameObject> menu(GameObject::Find("menu"));
    loop.Tick(0.1);

    journal.clear();
    ASSERT_TRUE(SceneManager::Load("Match"));
    // Load destroys the old scene before it runs the new builder, both inside the call. There is
    // no board.Start because no frame has run yet.
    EXPECT_EQ(journal, (std::vector<std::string>{"menu.OnDestroy", "board.Awake"}));
    EXPECT_FALSE(menu);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Match");
    EXPECT_EQ(FindObjectOfType<Manager>(), first);

    // Back to the menu: its builder makes a second manager, which destroys itself.
    ASSERT_TRUE(SceneManager::Load("Menu"));
    // The second manager is only gone at the end of a frame, so the count below needs this tick.
    loop.Tick(0.1);
    // Passing true includes inactive objects, so a duplicate that was merely switched off would be
    // counted too.
    auto managers = FindObjectsOfType<Manager>(true);
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0], first);
    EXPECT_EQ(GameObject::Find("board"), nullptr);
    EXPECT_NE(GameObject::Find("menu"), nullptr);

    LogCapture cap;
    EXPECT_FALSE(SceneManager::Load("Nowhere"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "unknown scene 'Nowhere'"));
    EXPECT_NE(GameObject::Find("menu"), nullptr);  // nothing destroyed for an unknown scene
}

TEST_F(ObjectsTest, ALoadFromInsideABuilderRunsAfterIt) {
    SceneManager::Register("Boot", [] {
        GameObject::Create("boot");
        // This load is put off until the builder returns, so the objects of Boot are complete
        // before they are destroyed. The outer Load still returns only after Home is built,
        // without a tick.
        SceneManager::Load("Home");
        journal.push_back("boot built");
    });
    SceneManager::Register("Home", [] { journal.push_back("home built"); });
    SceneManager::Load("Boot");
    EXPECT_EQ(journal, (std::vector<std::string>{"boot built", "home built"}));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
    EXPECT_EQ(GameObject::Find("boot"), nullptr);
}

// Never ends by itself, so only its owner can stop it; steps must outlive the routine because it
// is held by reference.
Routine Tick(int& steps) {
    for (;;) {
        co_await NextFrame{};
        ++steps;
    }
}

TEST_F(ObjectsTest, RoutinesStopWithTheirObject) {
    auto& go = GameObject::Create("owner");
    auto& probe = go.AddComponent<Probe>("owner");
    int byObject = 0, byComponent = 0;
    // A routine may belong to the object or to one of its components; destroying the object must
    // end both.
    go.StartRoutine(Tick(byObject));
    probe.StartRoutine(Tick(byComponent));
    loop.Tick(0.1);
    GameObject::Destroy(&go);
    loop.Tick(0.1);  // routines still step in the frame of the Destroy
    loop.Tick(0.1);
    // One step in the first tick and one in the frame of the Destroy make 2; the third tick adds
    // none.
    EXPECT_EQ(byObject, 2);
    EXPECT_EQ(byComponent, 2);
    EXPECT_EQ(RoutineScheduler::Main().Count(), 0u);
}

TEST_F(ObjectsTest, BackKeyIsDownForOneFrameAndReachesListeners) {
    int calls = 0;
    int h = Input::AddBackKeyListener([&] { ++calls; });
    Input::RaiseBackKey();
    // Raising the key only queues the press: it shows after the next tick and is cleared by the
    // one after that.
    EXPECT_FALSE(Input::GetBackKeyDown());
    loop.Tick(0.1);
    EXPECT_TRUE(Input::GetBackKeyDown());
    loop.Tick(0.1);
    EXPECT_FALSE(Input::GetBackKeyDown());
    Input::RemoveBackKeyListener(h);
    Input::RaiseBackKey();
    loop.Tick(0.1);
    // The second press came after the listener was removed, so only the first one counts.
    EXPECT_EQ(calls, 1);
}

TEST_F(ObjectsTest, ScreenSizeAndAspect) {
    LogCapture cap;
    Screen::SetSize(720, 1600);
    // Aspect is width over height: 720 / 1600 = 0.45.
    EXPECT_FLOAT_EQ(Screen::Aspect(), 0.45f);
    Screen::SetSize(0, 100);
    // A size with a zero side is refused as a whole and the previous one stays, so Aspect never
    // divides by that zero height or width.
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "refused size 0x100"));
    // The screen size is global, so a usual portrait size is left behind for whatever runs next.
    Screen::SetSize(1080, 1920);
}

}  // namespace
