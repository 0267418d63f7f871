/*
 * Checks how configurers reach a ConfigurationManager and fill in a plain object. Init registers
 * the configurers listed in configurationMaster and makes the manager available through
 * ServiceLocator, and Configure picks a configurer by the type of the object passed in.
 * ServiceLocator is global state, so the first test clears it before and after.
 */
#include "foundation/ConfigurationManager.h"

#include <gtest/gtest.h>

#include "platform/core/Debug.h"

using namespace Foundation;

namespace {

struct Lobby {
    int seats = 6;
    std::string title = "default";
};

class LobbyConfig : public ScriptableConfigurationFor<Lobby> {
public:
    explicit LobbyConfig(int s) : seats(s) {}
    int seats;
    // Sets only seats, so title keeping its default shows that fields a configurer leaves alone
    // survive.
    void Configure(Lobby& lobby) override { lobby.seats = seats; }
};

struct Unconfigured {
    int value = 3;
};

}  // namespace

TEST(ConfigurationManager, ConfigurersRegisterSelfAndLaterOnesReplace) {
    ServiceLocator::Clear();
    UnityConfigurationManager unity;
    unity.configurationMaster.configurations = {std::make_shared<LobbyConfig>(8)};
    unity.Init();
    auto manager = ServiceLocator::Find<ConfigurationManager>();
    ASSERT_EQ(manager, unity.manager);

    Lobby lobby;
    EXPECT_TRUE(manager->Configure(lobby));
    EXPECT_EQ(lobby.seats, 8);
    EXPECT_EQ(lobby.title, "default");

    auto replacement = std::make_shared<LobbyConfig>(10);
    replacement->RegisterSelf(*manager);
    // Both configurers target Lobby, so the new one takes the old one's place: the count stays 1
    // and seats goes from 8 to 10.
    EXPECT_EQ(manager->Count(), 1u);
    EXPECT_TRUE(manager->Configure(lobby));
    EXPECT_EQ(lobby.seats, 10);
    EXPECT_EQ(manager->FindConfigurer<LobbyConfig>(), replacement);
    ServiceLocator::Clear();
}

TEST(ConfigurationManager, MissingConfigurerFailsWithoutThrowingAndKeepsDefaults) {
    ConfigurationManager manager;
    Platform::LogCapture log;
    Unconfigured u;
    EXPECT_FALSE(manager.Configure(u));
    EXPECT_EQ(u.value, 3);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "No configurer is registered"));
    EXPECT_EQ(manager.FindConfigurer<LobbyConfig>(), nullptr);

    // An asset on the stack cannot hand out a shared reference to itself.
    LobbyConfig onStack(4);
    onStack.RegisterSelf(manager);
    EXPECT_EQ(manager.Count(), 0u);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "shared_ptr"));
}
