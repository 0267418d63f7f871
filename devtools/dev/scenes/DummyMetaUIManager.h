#pragma once
// Developer builds only: the dummy meta screen. It looks for an unfinished match, syncs the
// server time and offers either rejoin or find (never both), matchmakes with lobby sizes of
// 5, and loads the match test scene. It runs against the game server of the developer
// configuration.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "devtools/dev/DeveloperSettings.h"
#include "net/ListenerHandle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace EssentialServices::Network {
class NakamaManager;
}

namespace Devtools::Dev {

class DummyMetaUIManager {
public:
    static constexpr const char* MatchScene = "MainKovraNakamaTest";

    explicit DummyMetaUIManager(const GameServerSettings& server);
    ~DummyMetaUIManager();

    void Start();
    void Update();  // the status text until "Connected"; K deletes "nakama_username"
    void MatchmakingRequestButtonPressed();
    void OnStartGameButtonPressed();
    void OnRejoinButtonPressed();
    // The server's "get_utc_time" reply (every "[" and "]" stripped): its "raw_time", or
    // nothing (logged) when it has none.
    static std::optional<int64_t> ReadServerTime(const std::string& reply);

    bool checked = false;      // the unfinished-match check has answered
    bool timeSynced = false;   // the server time was stored
    std::string loadedScene;   // the scene the start or rejoin loaded
    std::shared_ptr<EssentialServices::Network::NakamaManager> nakama;
    Platform::Ui::Widget& Root() const { return *root_; }
    Platform::Ui::Button *startGameButton, *findMatchButton, *rejoinMatchButton;
    Platform::Ui::Text *matchmakingStatusText, *matchmakingStatusTitleText, *nakamaStatusText;

private:
    void SyncServerTime();
    void Offer(bool rejoin);
    std::unique_ptr<Platform::Ui::Widget> root_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Devtools::Dev
