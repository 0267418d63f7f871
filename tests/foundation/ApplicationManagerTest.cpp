/*
 * Runs the application's start-up, scene changes, deep links and data wipe against fakes that
 * write to one global journal, so a test can compare the exact order of calls. The fixture fills
 * the process-wide registries and factories before Start adds the manager, because adding it is
 * what runs the installers and creates the port. Loop time moves when a test ticks or advances it,
 * which makes deferred scene loads and the profile timeout repeatable. The last two tests need no
 * manager: one checks asset lookups and localization by time zone, the other runs two installers
 * by name, without and then with their factories.
 */
#include "foundation/ApplicationManager.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "foundation/AbstractMetaGameplayPort.h"
#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/AssetManager.h"
#include "foundation/FeatureLevelCacheScheduler.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/PrefsKeyManager.h"
#include "foundation/Utility.h"
#include "foundation/FlagsHolder.h"
#include "foundation/GameEvents.h"
#include "platform/core/Debug.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/io/PreferenceStore.h"

using namespace Foundation;

namespace {

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
};
// Global because the fakes that write to it are built inside registered factories, which have no
// link to the running test. SetUp empties it.
Journal journal;

// Registers no service; it only leaves its name in the journal, so the install order can be
// checked without the real features.
class RecordingInstaller : public AbstractSingleServiceInstaller {
public:
    explicit RecordingInstaller(std::string n) : name(std::move(n)) {}
    std::string name;
    void Install() override { journal.Add("install " + name); }
};

class FakePort : public AbstractMetaGameplayPort {
public:
    void TerminateGameplaySession(bool wipe) override { journal.Add(std::string("terminate wipe=") + (wipe ? "1" : "0")); }
    void TerminateGameplayPhoton(bool wipe) override { journal.Add(std::string("photon wipe=") + (wipe ? "1" : "0")); }
};

// Keeps the two callbacks instead of answering, so a test decides when the reply comes, and
// whether it is a success, a failure or too late. A new fetch replaces the callbacks of the one
// before.
class FakeAccount : public IService, public IUserAccountManager {
public:
    std::function<void()> complete, fail;
    void FetchOwnProfile(std::function<void()> onComplete, std::function<void()> onFail) override {
        journal.Add("fetch profile");
        complete = std::move(onComplete);
        fail = std::move(onFail);
    }
};

class FakeSocket : public IService, public ISocketIOManager {
public:
    std::vector<std::function<void()>> listeners;
    int AddConnectedListener(std::function<void()> l) override {
        listeners.push_back(std::move(l));
        // The handle is the position plus one: the first listener gets 1 and sits in slot 0.
        return static_cast<int>(listeners.size());
    }
    // The slot is emptied, not erased, so the handles given out for other listeners still point at
    // the right slots. A handle that was never given out makes at() throw.
    void RemoveConnectedListener(int h) override { listeners.at(static_cast<size_t>(h - 1)) = nullptr; }
    void Connect() {
        for (auto& l : listeners)
            if (l) l();
    }
};

class FakeDeepLinks : public IService, public IDeepLinkGenerator {
public:
    std::string GenerateDeepLinkUrl(DeepLinkType type, const DeepLinkParams& params) override {
        std::string s = "link:" + std::to_string(static_cast<int>(type));
        for (auto& [k, v] : params) s += "?" + k + "!" + v;
        return s;
    }
};

class EventJournal : public EventListener {
public:
    void OnEvent(const GameEvent& e, const void*) override { journal.Add("event " + std::string(e.TypeName())); }
};
// Has static lifetime because the event manager is given its plain address, which must stay valid
// beyond the installer that registers it.
EventJournal eventJournal;

class ApplicationTest : public ::testing::Test {
protected:
    FoundationTest::TempFolder folder;
    // Borrowed, and null until Start runs; the component is held by its game object.
    ApplicationManager* app = nullptr;

    // Clears the process-wide state before filling it, so a test does not depend on what ran
    // earlier. All registrations must be in place before Start, which runs the installers at once.
    void SetUp() override {
        journal.lines.clear();
        Platform::Loop::Main().Reset();
        ServiceLocator::Clear();
        ServiceInstallerRegistry::Clear();
        MetaGameplayPortFactory::Clear();
        FlagsHolder::Reset();
        Platform::SetDataFolder(folder.Path());
        Platform::ResetDefaultStores();
        for (const char* scene : {"Intro", "Meta", "Splash", "Gameplay", "SignupSigninFlow"})
            Platform::SceneManager::Register(scene, [scene] { journal.Add(std::string("load ") + scene); });
        // SpecialOffer_ServiceInstaller is not among these names, and the start-up test expects a
        // warning that mentions it.
        for (const char* name : {"AdManager_ServiceInstaller", "ShopManager_ServiceInstaller",
                                 "LimitedOfferManager_ServiceInstaller", "DeveloperConsole_ServiceInstaller",
                                 "ToastController_ServiceInstaller"})
            ServiceInstallerRegistry::Register(name, [name] { return std::make_unique<RecordingInstaller>(name); });
        // A layer-three feature that listens to the application's events.
        ServiceInstallerRegistry::Register("SocialServerManager_ServiceInstaller", [] {
            struct Listen : AbstractSingleServiceInstaller {
                // Needs the event manager to be registered already, so this installer also depends
                // on the layers being built in order.
                void Install() override { ServiceLocator::Find<EventManager>()->Register(&eventJournal); }
            };
            return std::make_unique<Listen>();
        });
        // Tests that call Start with default settings get their port from this name; changing it
        // here alone would leave them without one.
        MetaGameplayPortFactory::Register("KovraMetaGameplayPort", [] { return std::make_shared<FakePort>(); });
    }
    void TearDown() override {
        Platform::Debug::SetEnabled(true);
        // Pending loop work is dropped before the services it may refer to are cleared.
        Platform::Loop::Main().Reset();
        ServiceLocator::Clear();
        ServiceInstallerRegistry::Clear();
        MetaGameplayPortFactory::Clear();
        // One test stores a lambda here that refers to its own local counter, so the factories
        // must not outlive that test.
        SocialServiceFactories::Current() = {};
        FlagsHolder::Reset();
        Platform::Ui::UiRoot::Clear();
        Platform::ResetDefaultStores();
    }
    // The settings are taken by value, so the override stays local. Logging has to remain on
    // because the tests read messages through LogCapture. Start-up has finished when this returns;
    // no frame is needed.
    ApplicationManager& Start(ApplicationManagerSettings settings = {}) {
        settings.switchDebugLogOff = false;
        app = &Platform::GameObject::Create("ApplicationManager").AddComponent<ApplicationManager>(settings);
        return *app;
    }
    void Frame() { Platform::Loop::Main().Tick(1.0 / 30); }
    // Finds an exact line anywhere in the journal and says nothing about order; tests that care
    // about order compare the whole list.
    bool Logged(const std::string& line) const {
        return std::find(journal.lines.begin(), journal.lines.end(), line) != journal.lines.end();
    }
};

}  // namespace

TEST_F(ApplicationTest, StartupBuildsLayersInOrderAndAnnouncesSetup) {
    // Created before Start, since the installers write their messages while the manager is being
    // added.
    Platform::LogCapture log;
    auto& manager = Start();
    EXPECT_TRUE(manager.IsPrimaryInstance());
    EXPECT_EQ(ServiceLocator::Find<ApplicationManager>().get(), &manager);
    EXPECT_NE(ServiceLocator::TryFind<EventManager>(), nullptr);
    EXPECT_NE(ServiceLocator::TryFind<ConfigurationManager>(), nullptr);
    EXPECT_NE(ServiceLocator::TryFind<DataManager>(), nullptr);
    EXPECT_NE(ServiceLocator::TryFind<AssetManager>(), nullptr);
    EXPECT_NE(ServiceLocator::TryFind<MetaUtility_Service>(), nullptr);
    EXPECT_NE(ServiceLocator::TryFind<FeatureLevelCacheScheduler>(), nullptr);
    EXPECT_NE(ServiceLocator::TryFind<AbstractMetaGameplayPort>(), nullptr);
    EXPECT_NE(ServiceLocator::TryFind<ApplicationManagerSceneController>(), nullptr);
    EXPECT_EQ(PrimitiveGameManager::PopupAndStateManagerInstance, manager.PopupAndStateManager().get());
    EXPECT_EQ(GlobalManager::GetDataManager(), ServiceLocator::Find<DataManager>());
    // The fixture supplies no account service, and the getter answers null instead of failing, so
    // callers have to check.
    EXPECT_EQ(LayerOneManager::GetUserAccountManager(), nullptr);
    EXPECT_TRUE(log.Contains("[ServiceInstallers]: Installed service: [DataManager]"));
    EXPECT_TRUE(log.Contains("[ServiceInstallers]: Installed service: [AssetManager]"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "SpecialOffer_ServiceInstaller"));

    // The event line proves that the social installer had run by then, because its listener was
    // already registered. ToastController comes after the event, so a service installed at that
    // stage cannot count on hearing it.
    const std::vector<std::string> expected{"install AdManager_ServiceInstaller", "install ShopManager_ServiceInstaller",
                                            "install LimitedOfferManager_ServiceInstaller",
                                            "install DeveloperConsole_ServiceInstaller",
                                            "event Manager.Events.GameFeaturesSetupSuccess",
                                            "install ToastController_ServiceInstaller"};
    EXPECT_EQ(journal.lines, expected);
    EXPECT_TRUE(FlagsHolder::IsGameSetupAndReady);

    // A second instance destroys itself and builds nothing.
    journal.lines.clear();
    auto& second = Platform::GameObject::Create("Again").AddComponent<ApplicationManager>();
    EXPECT_FALSE(second.IsPrimaryInstance());
    EXPECT_TRUE(journal.lines.empty());
    // The journal is checked before this frame and the locator after it, which gives the second
    // object's removal a tick to complete.
    Frame();
    EXPECT_EQ(ServiceLocator::FindAll<ApplicationManager>().size(), 1u);
}

TEST_F(ApplicationTest, MissingPortIsAnErrorNotACrash) {
    // Removes the port registered by SetUp, so neither the default name nor the one asked for
    // below can be found.
    MetaGameplayPortFactory::Clear();
    Platform::LogCapture log;
    ApplicationManagerSettings s;
    s.metaGameplayPortClassName = "NoSuchPort";
    Start(s);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "NoSuchPort"));
    EXPECT_EQ(ServiceLocator::TryFind<AbstractMetaGameplayPort>(), nullptr);
    // A missing port does not stop start-up: the remaining steps still run and the ready flag is
    // set.
    EXPECT_TRUE(FlagsHolder::IsGameSetupAndReady);
}

TEST_F(ApplicationTest, SocialManagerIsCreatedOnTheFirstConnectionOnly) {
    auto socket = std::make_shared<FakeSocket>();
    int created = 0;
    // Hands out the test's own socket, so the test can raise connections on the same object that
    // the manager listens to.
    SocialServiceFactories::Current().createSocketIOManager = [socket] { return socket; };
    SocialServiceFactories::Current().createAndRegisterSocialManager = [&] { ++created; };
    Start();
    EXPECT_NE(ServiceLocator::TryFind<ISocketIOManager>(), nullptr);
    EXPECT_EQ(ServiceLocator::TryFind<FakeSocket>(), socket) << "found by its own type too";
    // Start-up alone must not create the social manager; only a connection does.
    EXPECT_EQ(created, 0);
    socket->Connect();
    socket->Connect();
    EXPECT_EQ(created, 1);
}

TEST_F(ApplicationTest, ReturnToMetaWaitsForTheProfileAtMostTheTimeout) {
    Start();
    auto account = std::make_shared<FakeAccount>();
    ServiceLocator::Register(account);
    // The timeout is set to 3 seconds. The first advance stops at 2.5, still inside it; the second
    // reaches 3.5, just past it.
    ServiceLocator::Find<DataManager>()->SetValueForFieldOfType<DataFields::ServerTimeoutValue>(3);
    auto controller = ServiceLocator::Find<ApplicationManagerSceneController>();
    auto* popups = PrimitiveGameManager::PopupAndStateManagerInstance;
    // A popup type of the test's own, left open on purpose: the return to Meta has to close it, so
    // GetPopup later gives null.
    struct Closable : Page {
        using Page::Page;
    };
    popups->OpenPopup<Closable>();

    journal.lines.clear();
    controller->ChangeSceneToMetaAfterGameplaySession(true, true);
    // Nothing but the request has happened so far. Ending the session and loading the scene wait
    // for a reply or the timeout.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"fetch profile"}));
    Platform::Loop::Main().Advance(2.5);
    EXPECT_FALSE(Logged("terminate wipe=1")) << "still waiting for the profile";
    Platform::Loop::Main().Advance(1.0);
    EXPECT_TRUE(Logged("terminate wipe=1"));
    EXPECT_TRUE(Logged("load Meta"));
    EXPECT_TRUE(Logged("event Manager.Events.MetaSceneWasLoaded"));
    EXPECT_TRUE(FlagsHolder::MustFindMatchAutomatically);
    EXPECT_EQ(popups->GetPopup<Closable>(), nullptr);

    // The late reply does nothing.
    journal.lines.clear();
    // This callback belongs to the request that already timed out. Acting on it would end the
    // session and load Meta a second time.
    account->complete();
    Frame();
    EXPECT_TRUE(journal.lines.empty());

    // A failed refresh goes on at once; the timer then does nothing.
    controller->ChangeSceneToMetaAfterGameplayPhoton(false);
    // The second request has replaced the stored callbacks, so this fails the new request and not
    // the old one. The failure leads to the same steps as a timeout, with no time advanced beyond
    // one frame.
    account->fail();
    Frame();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"fetch profile", "photon wipe=0", "load Meta",
                                                       "event Manager.Events.MetaSceneWasLoaded"}));
    // The first return left this flag true, so false shows that it is written on each of the two
    // returns and not merely raised.
    EXPECT_FALSE(FlagsHolder::MustFindMatchAutomatically);
    // Five seconds is well past the 3-second timeout, so a timer still active would have added a
    // second round to the four lines.
    Platform::Loop::Main().Advance(5.0);
    EXPECT_EQ(journal.lines.size(), 4u);
}

TEST_F(ApplicationTest, SceneRequestsDeepLinksAndWipe) {
    auto& manager = Start();
    journal.lines.clear();
    manager.ChangeSceneToGameplayScene();
    EXPECT_TRUE(journal.lines.empty()) << "loads at the end of the frame";
    // Each scene request gets a frame of its own, so that each load appears in the journal in the
    // order of the requests.
    Frame();
    auto controller = manager.SceneController();
    controller->RequestToChangeSceneToSplashScreen();
    Frame();
    controller->RequestToChangeSceneToSignupSigninFlow();
    Frame();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"load Gameplay", "load Splash", "load SignupSigninFlow"}));

    Platform::LogCapture log;
    // With no generator registered the caller gets an empty string and an error is logged. Once
    // one is registered the next call uses it, so the generator is looked up per call and not kept
    // from start-up.
    EXPECT_EQ(manager.GenerateDeepLinkUrl(DeepLinkType::JoinLobby, {{"id", "12"}}), "");
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "deep-link"));
    ServiceLocator::Register(std::make_shared<FakeDeepLinks>());
    EXPECT_EQ(manager.GenerateDeepLinkUrl(DeepLinkType::JoinLobby, {{"id", "12"}}), "link:0?id!12");

    // Prepares one example of each kind of state: a credential, a data field, a static flag, a key
    // owned by PrefsKeyManager and a preference owned by another feature. The wipe must clear the
    // first four and keep the last.
    auto data = ServiceLocator::Find<DataManager>();
    data->SetValueForFieldOfType<DataFields::RefreshToken>("secret-refresh");
    data->SetValueForFieldOfType<DataFields::CupCount>(50);
    FlagsHolder::IsMainMenuLoaded = true;
    PrefsKeyManager::SetString(PrefsKeyManager::LastUnfinishedMatchId, "match-of-the-old-player");
    Platform::Preferences().SetString("SettingOfAnotherFeature", "kept");
    journal.lines.clear();
    manager.WipeAllDataAndRestartTheGame();
    Frame();
    EXPECT_FALSE(PrefsKeyManager::HasKey(PrefsKeyManager::LastUnfinishedMatchId));
    EXPECT_TRUE(Platform::Preferences().HasKey("SettingOfAnotherFeature"));
    // The field goes from 50 back to 0 in the same DataManager object, so pointers to it taken
    // before the wipe remain usable.
    EXPECT_EQ(data->GetFieldOfType<DataFields::CupCount>().value, 0);
    // The key is asked of the field itself, so the check does not depend on how storage keys are
    // spelled.
    EXPECT_FALSE(Platform::Credentials().HasKey(data->GetFieldOfType<DataFields::RefreshToken>().StorageKey()));
    EXPECT_FALSE(FlagsHolder::IsMainMenuLoaded);
    EXPECT_TRUE(FlagsHolder::IsGameSetupAndReady) << "the layers are still built; the start-up flow needs the flag";
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"load Intro"}));

    auto& canvas = *manager.PopupAndStateManager()->Canvas();
    auto* made = manager.CreateFromTemplate([] { return std::make_unique<Platform::Ui::Widget>("Row"); }, canvas);
    ASSERT_NE(made, nullptr);
    // The path shows that the new widget was attached below the canvas passed in, not left without
    // a parent.
    EXPECT_EQ(made->Path(), "Canvas/Row");
}

TEST(AssetManager, CataloguesDefaultsStickersAndLocalization) {
    AssetManagerConfig config;
    config.avatars = {AvatarAsset("1", "avatar_1"), AvatarAsset("2", "avatar_2")};
    // The default is the second avatar on purpose: an unknown id such as "99" must give "2", which
    // a fallback to the first entry would not.
    config.defaultAvatarId = "2";
    config.frames = {UserFrameAsset("f1", "frame_1")};
    config.namePlaques = {NamePlaqueAsset("p1", "plaque_1")};
    StickerAsset spine("s1", "");
    spine.skeletonData = "laugh.skel";
    spine.animationName = "loop";
    StickerAsset still("s2", "sticker_2");
    still.spriteSheet = "sheet_2";
    // The type follows from what is filled in: s1 has skeleton data and counts as Spine, s2 has a
    // sprite and counts as Sprite, and s3 has neither and counts as Default.
    config.stickers = {spine, still, StickerAsset("s3", "")};
    AssetManager assets(config);

    EXPECT_EQ(assets.avatarAssetManager.GetOrDefaultAvatarAsset("1")->sprite, "avatar_1");
    EXPECT_EQ(assets.avatarAssetManager.GetOrDefaultAvatarAsset("99")->uniqueID, "2");
    // No default frame is configured here, so an unknown id falls back to the single frame in the
    // catalogue.
    EXPECT_EQ(assets.userFrameAssetManager.GetOrDefaultUserFrameAsset("zz")->uniqueID, "f1");
    EXPECT_EQ(assets.namePlaqueAssetManager.GetOrDefaultAvatarAsset("p1")->sprite, "plaque_1");
    EXPECT_EQ(assets.avatarAssetManager.GetPhotoOfID("1"), "avatar_1");
    EXPECT_EQ(assets.avatarAssetManager.GetAssetsOfType<AvatarAsset>().size(), 2u);
    // Unlike the GetOrDefault lookups, this one has no fallback: an unknown id gives null, which
    // callers must handle.
    EXPECT_EQ(assets.avatarAssetManager.GetSingleAssetOfType<AvatarAsset>("9"), nullptr);
    EXPECT_EQ(assets.GetAssetOfIDGenerally("plaque_x"), "");
    // The general lookup finds a plaque without being told the kind of asset; an id that no
    // catalogue knows gives an empty string.
    EXPECT_EQ(assets.GetAssetOfIDGenerally("p1"), "plaque_1");
    auto stickers = assets.stickerAssetManager.GetAssetsOfType<StickerAsset>();
    // ASSERT, because the lines below index the list and must not run if it is shorter.
    ASSERT_EQ(stickers.size(), 3u);
    EXPECT_EQ(stickers[0]->GetSuitableType(), StickerTypes::Spine);
    EXPECT_EQ(stickers[1]->GetSuitableType(), StickerTypes::Sprite);
    EXPECT_EQ(stickers[2]->GetSuitableType(), StickerTypes::Default);
    EXPECT_EQ(assets.stickerAssetManager.GetStickerAssetSheetOfID("s2"), "sheet_2");

    TimeZoneAssetLocalizationProviderService provider;
    provider.foreignEquivalents = {{"coin_ir", "coin_intl"}};
    // The offset of 210 minutes is the 3 hours 30 of "+0330". In this zone the id is kept; under
    // the Berlin zone the same id is swapped for its entry in foreignEquivalents, and an id
    // without an entry comes back unchanged.
    Platform::LocalTimeZone::Set(Platform::TimeZoneInfo::Fixed("Asia/Tehran", "+0330", std::chrono::minutes(210)));
    EXPECT_EQ(provider.FindLocalizationEquivalent("coin_ir"), "coin_ir");
    Platform::LocalTimeZone::Set(Platform::TimeZoneInfo::Fixed("Europe/Berlin", "+0100", std::chrono::minutes(60)));
    EXPECT_EQ(provider.FindLocalizationEquivalent("coin_ir"), "coin_intl");
    EXPECT_EQ(provider.FindLocalizationEquivalent("other"), "other");
    // This flag outweighs the zone: Berlin is still set, yet the id is no longer swapped.
    provider.domesticMarket = true;
    EXPECT_EQ(provider.FindLocalizationEquivalent("coin_ir"), "coin_ir");
    // The zone is a process-wide setting, so it is put back for later tests.
    Platform::LocalTimeZone::UseSystem();
}

namespace {
struct FakeAssetModelContainer : IService {};
struct FakeInventoryContainer : IService {
    // Looked up while the object is being constructed, so it stays null if the asset container is
    // not registered by then.
    std::shared_ptr<FakeAssetModelContainer> assetModelContainer = ServiceLocator::TryFind<FakeAssetModelContainer>();
};
}  // namespace

// The cosmetics feature fills the two containers' factories; until it does, their installers
// install nothing and say so.
TEST(ServiceInstallers, CosmeticContainersAreInstalledByNameFromTheFeaturesFactories) {
    ServiceLocator::Clear();
    ServiceInstallerRegistry::Clear();
    ApplicationManager::RegisterFoundationInstallers();
    // The order matters: the inventory container looks for the asset container when it is built,
    // so that one must be installed first.
    const char* names[] = {"AssetModelContainer_ServiceInstaller", "InventoryContainer_ServiceInstaller"};
    {
        Platform::LogCapture log;
        // Run returns true although nothing gets installed, so its result does not tell whether a
        // service now exists; the count and the error messages do.
        for (const char* name : names) EXPECT_TRUE(ServiceInstallerRegistry::Run(name)) << name;
        EXPECT_EQ(ServiceLocator::Count(), 0u);
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "No AssetModelContainer is available"));
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "No InventoryContainer is available"));
    }

    // The installers were registered before these factories were set and are not registered again,
    // so they must read the factories when they run.
    auto& factories = InventoryServiceFactories::Current();
    factories.createAssetModelContainer = [] { return std::make_shared<FakeAssetModelContainer>(); };
    factories.createInventoryContainer = [] { return std::make_shared<FakeInventoryContainer>(); };
    Platform::LogCapture log;
    for (const char* name : names) EXPECT_TRUE(ServiceInstallerRegistry::Run(name)) << name;
    auto assets = ServiceLocator::TryFind<FakeAssetModelContainer>();
    auto inventory = ServiceLocator::TryFind<FakeInventoryContainer>();
    // ASSERT on both, because the next check reads through the inventory pointer.
    ASSERT_TRUE(assets);
    ASSERT_TRUE(inventory);
    EXPECT_EQ(inventory->assetModelContainer, assets);
    EXPECT_TRUE(log.Contains("[ServiceInstallers]: Installed service: [AssetModelContainer]"));
    EXPECT_TRUE(log.Contains("[ServiceInstallers]: Installed service: [InventoryContainer]"));

    // The factories are static and would otherwise still build these fakes in a later test.
    InventoryServiceFactories::Current() = {};
    ServiceInstallerRegistry::Clear();
    ServiceLocator::Clear();
}
