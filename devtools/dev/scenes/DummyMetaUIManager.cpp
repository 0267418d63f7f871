/*
 * Runs a small meta screen whose buttons depend on answers from the game server. Start signs in,
 * then asks for the server time and whether the last match is still alive; the second answer
 * enables either rejoin or find. Pressing find requests a match, and the matchmaker's success
 * callback reveals the start button. Callbacks carry a weak pointer to alive_ and return at once
 * when the screen is gone. Update must be called for the status text and the key to work.
 */
#include "devtools/dev/scenes/DummyMetaUIManager.h"

#include <nlohmann/json.hpp>

#include "devtools/dev/console/KeyCodes.h"
#include "foundation/Utility.h"
#include "net/NakamaManager.h"
#include "net/NakamaMatchmaker.h"
#include "net/NakamaServicesUtility_PrefsKeyManager.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"

namespace Devtools::Dev {

namespace Net = EssentialServices::Network;

namespace {

// Any other status reads "Disconnected". The text "Connected" is also compared in Update and in
// the dummy-meta scene, so it must change in all three places together.
const char* StatusName(Net::NakamaConnectionStatus status) {
    switch (status) {
        case Net::NakamaConnectionStatus::Connected: return "Connected";
        case Net::NakamaConnectionStatus::IsConnecting: return "IsConnecting";
        default: return "Disconnected";
    }
}

}  // namespace

DummyMetaUIManager::DummyMetaUIManager(const GameServerSettings& server) {
    root_ = std::make_unique<Platform::Ui::Widget>("DummyMetaUIManager");
    startGameButton = &root_->Add<Platform::Ui::Button>("startGameButton");
    findMatchButton = &root_->Add<Platform::Ui::Button>("findMatchButton");
    rejoinMatchButton = &root_->Add<Platform::Ui::Button>("rejoinMatchButton");
    matchmakingStatusText = &root_->Add<Platform::Ui::Text>("matchmakingStatusText");
    matchmakingStatusTitleText = &root_->Add<Platform::Ui::Text>("matchmakingStatusTitleText");
    nakamaStatusText = &root_->Add<Platform::Ui::Text>("nakamaStatusText");
    // Start stays hidden until a match is found, and the other two stay disabled until Offer runs,
    // so nothing can be requested before the match check has ended.
    startGameButton->SetActive(false);
    findMatchButton->interactable = false;
    rejoinMatchButton->interactable = false;
    findMatchButton->onClick.AddListener([this] { MatchmakingRequestButtonPressed(); });
    startGameButton->onClick.AddListener([this] { OnStartGameButtonPressed(); });
    rejoinMatchButton->onClick.AddListener([this] { OnRejoinButtonPressed(); });
    nakama = std::make_shared<Net::NakamaManager>(false, false);
    nakama->SetClientSettings({server.scheme, server.host, server.port, server.serverKey});
}

// alive_ is declared last and so is destroyed first, which makes the callbacks' weak pointers
// expire. An answer that arrives later, while others still share the manager, then does nothing.
DummyMetaUIManager::~DummyMetaUIManager() = default;

// Ends the check on every path, including errors, so that a caller waiting on checked is released.
void DummyMetaUIManager::Offer(bool rejoin) {
    rejoinMatchButton->interactable = rejoin;
    findMatchButton->interactable = !rejoin;
    checked = true;
}

std::optional<int64_t> DummyMetaUIManager::ReadServerTime(const std::string& reply) {
    std::string text;
    // Removes the brackets wherever they stand: [{"raw_time":5}] becomes {"raw_time":5}, which
    // yields 5.
    for (char c : reply)
        if (c != '[' && c != ']') text += c;
    // With exceptions turned off, malformed text gives a discarded value, which fails the
    // is_object test below. A raw_time given as a string or a fraction is refused as well.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("raw_time") || !json["raw_time"].is_number_integer()) {
        Platform::Debug::LogError("[DummyMetaUIManager]: the server time reply has no raw_time; nothing stored");
        return std::nullopt;
    }
    return json["raw_time"].get<int64_t>();
}

void DummyMetaUIManager::SyncServerTime() {
    std::weak_ptr<bool> alive = alive_;
    nakama->GetCurrentUTCTimeFromServer([this, alive](Platform::Result<std::string> reply) {
        if (alive.expired()) return;
        if (!reply.IsOk()) {
            Platform::Debug::LogError("[DummyMetaUIManager]: no server time: " + reply.Error());
            return;
        }
        auto time = ReadServerTime(reply.Value());
        // ReadServerTime has already logged the reason, and the stored time is left alone.
        if (!time) return;
        Platform::Debug::Log("[DummyMetaUIManager]: device UTC " + std::to_string(Platform::UtcClock::NowUnixSeconds()));
        Foundation::Utility::SetServerTime(*time);
        // Taken from the utility after storing, so the flag reports what it holds and not merely
        // that a reply came.
        timeSynced = Foundation::Utility::IsServerTimeKnown();
        Platform::Debug::Log("[DummyMetaUIManager]: server-based UTC " + std::to_string(*time));
    });
}

void DummyMetaUIManager::Start() {
    std::weak_ptr<bool> alive = alive_;
    // Registered before the sign-in begins, so the handler is in place for any match found
    // afterwards.
    nakama->GetMatchmaker().RegisterCallbackForMatchMakeSuccess([this, alive] {
        if (alive.expired()) return;
        startGameButton->SetActive(true);
        matchmakingStatusText->SetText("FOUND A MATCH AND READY");
    });
    // Read once and captured by value, so the check below asks about the match known when Start
    // was called.
    const std::string id = Net::NakamaServicesUtility_PrefsKeyManager::Get_LastOngoingMatchId();
    Platform::Debug::Log("sdsdsd: " + id);
    nakama->HandleNakamaActivityPrequesites(
        [this, alive, id] {
            if (alive.expired()) return;
            // Runs independently of the match check: a failed time reply does not hold back the
            // buttons.
            SyncServerTime();
            if (id.empty()) return Offer(false);  // nothing to ask the server
            nakama->GetMatchAliveFromServer(id, [this, alive](Platform::Result<bool> answer) {
                if (alive.expired()) return;
                // An error counts as not alive, so the screen offers find; only the log line tells
                // "over" from "unknown".
                const bool isAlive = answer.IsOk() && answer.Value();
                Platform::Debug::Log(std::string("[DummyMetaUIManager]: the unfinished match is ") +
                                     (answer.IsOk() ? (isAlive ? "alive" : "over") : "unknown: " + answer.Error()));
                Offer(isAlive);
            });
        },
        [this, alive](const std::string& error) {
            if (alive.expired()) return;
            Platform::Debug::LogError("[DummyMetaUIManager]: " + error);
            // A failed sign-in still enables find and marks the check as answered.
            Offer(false);
        });
}

void DummyMetaUIManager::Update() {
    if (nakamaStatusText->GetText() != "Connected") nakamaStatusText->SetText(StatusName(nakama->GetConnectionStatus()));
    if (Keyboard::Current().GetKeyDown(KeyCode::K)) Platform::Preferences().DeleteKey("nakama_username");
}

void DummyMetaUIManager::MatchmakingRequestButtonPressed() {
    Net::MatchSettings settings;
    // Equal minimum and maximum ask for a lobby of exactly 5.
    settings.minLobbySize = 5;
    settings.maxLobbySize = 5;
    settings.minVersion = 1;
    settings.isPlayerOverAge = settings.isPlayerExperienced = settings.isAgeApplied = settings.isExperienceApplied = true;
    nakama->GetMatchmaker().RequestToFindAMatch(settings);
    matchmakingStatusText->SetText("Pending");
    matchmakingStatusTitleText->SetText("Pending");
}

// Only records the scene's name; nothing is loaded here.
void DummyMetaUIManager::OnStartGameButtonPressed() { loadedScene = MatchScene; }

void DummyMetaUIManager::OnRejoinButtonPressed() {
    std::weak_ptr<bool> alive = alive_;
    // The second result is ignored. On failure loadedScene keeps its value, and the player can
    // press the button again.
    nakama->GetMatchmaker().RejoinPreviousMatch([this, alive](bool ok, bool) {
        if (alive.expired()) return;
        if (ok) loadedScene = MatchScene;
        else Platform::Debug::LogError("[DummyMetaUIManager]: the rejoin failed");
    });
}

}  // namespace Devtools::Dev
