// The application's bootstrap hands the matchmaking port the seats a match type is matched
// with: the flow's reading of the type, narrowed to what its rule set can seat.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/AppBootstrap.h"
#include "foundation/ServiceLocator.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "net/KovraMetaGameplayPort.h"
#include "platform/core/Loop.h"
#include "platform/core/Scene.h"
#include "platform/io/PreferenceStore.h"

namespace fs = std::filesystem;

TEST(AppBootstrap, ThePortReadsTheSeatsOfATypeFromTheFlow)
{
    const fs::path dir = fs::temp_directory_path() /
                         ("pv-bootstrap-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir);
    Platform::SetDataFolder(dir);
    Platform::ResetDefaultStores();
    Platform::Loop::Main().Reset();
    App::RegisterApplication({});
    ASSERT_NE(App::StartApplicationManager(App::DefaultSettings()), nullptr);
    auto flow = Foundation::ServiceLocator::TryFind<Features::LayerThree::MatchJoinFlow::MatchJoinFlowHandlerService>();
    auto port = Foundation::ServiceLocator::TryFind<EssentialServices::Network::KovraMetaGameplayPort>();
    ASSERT_TRUE(flow && port);
    ASSERT_TRUE(flow->supportedSeatCounts);
    EXPECT_EQ(flow->supportedSeatCounts("policy"), (std::vector<int>{5, 6, 7, 8, 9, 10}));
    ASSERT_TRUE(port->matchTypeSeats);
    // No types read yet: no seats, so nothing is matchmade.
    const auto seats = port->matchTypeSeats(1);
    EXPECT_EQ(seats.minPlayer, 0);
    Platform::SceneManager::DestroyAll();
    Foundation::ServiceLocator::Clear();
    Platform::Loop::Main().Reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
}
