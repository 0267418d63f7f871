/*
 * Takes a player into, through and out of a friendly lobby: it fetches the friendly type, asks the
 * main server for permission, caches the game-server endpoints, connects through the gameplay
 * port, then creates or joins a room. Create and join each run as one Attempt, which busy_ keeps
 * from overlapping and whose callbacks tell the caller the outcome. Steps hand data on through
 * DataManager fields, so endpoints must be cached before connecting and lobby fields before the
 * event that announces them. The service also handles lobby links, the change to the game scene
 * and rejoining.
 */
#include "meta/matchmaking/FriendlyMatchJoinFlowHandlerService.h"

#include <cmath>
#include <limits>

#include "foundation/ApplicationManager.h"
#include "foundation/ApplicationManagerSceneController.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/matchmaking/FriendlyMatchEvents.h"
#include "meta/matchmaking/GameplayRequestsAndResponses.h"
#include "meta/matchmaking/LobbyManager.h"
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"
#include "meta/matchmaking/MatchJoinRequests.h"
#include "meta/social/SocketIOManager.h"
#include "meta/startup/AccountRequests.h"
#include "meta/startup/AnalyticsEvents.h"
#include "meta/startup/DeepLinkManager.h"
#include "meta/startup/GameStartupEvents.h"
#include "net/KovraMetaGameplayPort.h"
#include "net/NakamaManager.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "server/UnityServerConnection.h"
#include "ui/AudioManager.h"
#include "ui/LoadingOverlay.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Objects_Meta.h"
#include "ui/PagesHolderAndNavigator.h"
#include "ui/Popup_Message.h"

namespace Features::LayerTwo::FriendlyMatchJoinflow {

namespace Fields = Foundation::DataFields;
namespace Micro = Features::Global::MicroEvents;
namespace Net = EssentialServices::Network;
using namespace Features::LayerTwo::FriendlyMatch;
using Foundation::ServiceLocator;
using Platform::Debug;

namespace {

std::shared_ptr<Foundation::DataManager> Data() { return ServiceLocator::TryFind<Foundation::DataManager>(); }

// Reads a field's value, or a value-initialised one (empty text, zero, false) when no DataManager
// is registered. Callers therefore cannot tell an unset field from a missing manager, and treat
// empty text as "nothing stored".
template <class F>
auto Get() {
    auto data = Data();
    return data ? data->GetFieldOfType<F>().value : decltype(data->GetFieldOfType<F>().value){};
}

// Without a DataManager the write is silently dropped, and a later Get gives the default. Code
// that needs a value later in the same step should not count on reading it back.
template <class F, class V>
void Put(V value) {
    if (auto data = Data()) data->SetValueForFieldOfType<F>(value);
}

void Propagate(const Foundation::GameEvent& e, const void* sender) { Foundation::EventManager::PropagateIfRegistered(e, sender); }

// Returns null when the popup manager is missing or the popup cannot be opened, so a caller that
// uses the result must check it. A modal message also loses its back button, which leaves its own
// buttons as the way on.
Popup_Message* ShowMessage(const std::string& title, const std::string& content, bool modal = false,
                           const std::string& confirm = Popup_Message::DefaultTitle, std::function<void()> onConfirm = nullptr) {
    auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!popups) return nullptr;
    auto* popup = popups->OpenPopup<Popup_Message>();
    if (!popup) return nullptr;
    popup->Setup(title, content, confirm, Popup_Message::DefaultTitle, std::move(onConfirm), nullptr, nullptr, 0, modal);
    popup->TitleText().SetText(title);
    if (modal) popup->DisableBackButton();
    return popup;
}

void CloseAllPopups() {
    if (auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) popups->CloseAllPopups();
}

// The not-enough-coins popup; shop: the section behind "فروشگاه", none: no buttons.
void ShowNotEnoughCoins(std::optional<int> shopSection, bool modal) {
    // The field and the analytics event come before the popup, so the shortage is recorded even if
    // no popup can be opened.
    Put<Fields::NotEnoughCreditPopupShowed>(1);
    Propagate(Micro::NotEnoughCredit("coin"), nullptr);
    if (!shopSection) {
        ShowMessage("کمبود سکه", "برای ورود به بازی، به اندازه کافی سکه ندارید.", modal);
        return;
    }
    // The button's lambda runs after this function has returned, so it takes a plain int copy
    // rather than the optional parameter.
    const int section = *shopSection;
    ShowMessage("کمبود سکه", "برای ورود به بازی، به اندازه کافی سکه ندارید.", modal, "فروشگاه",
                [section] { Propagate(GoToShopEvent(section), nullptr); });
}

// Creation sends the player to the discount section and joining to the coin section; the number
// travels in GoToShopEvent.
constexpr int ShopSectionDiscount = 0, ShopSectionCoin = 1;

// Not modal, so the player can back out of it, while the maintenance message below is modal.
void ShowServersNotAvailable() {
    ShowMessage("عدم آمادگی سرورها", "در این لحظه سرورهای بازی در دسترس نیستند. لطفا چند دقیقه دیگر دوباره تلاش نمایید.");
}
void ShowServersUpdating() {
    ShowMessage("بروز رسانی سرورها", "به دلیل بروزرسانی سرورها، در این لحظه قادر به انجام بازی نیستید. لطفا چند دقیقه دیگر تلاش کنید.",
                true);
}
void ShowDataError() { ShowMessage("خطا در جمع اوری داده ها", "خطایی در جمع اوری داده ها از سرور رخ داده است", true); }

// The codes every allowance and the deletion share; `blocked` is raised for the blocked popup,
// which shows after the request's failure step.
template <class Request>
void AddCommonErrors(Request& request, std::shared_ptr<bool> blocked, bool permissionDenied) {
    // The flag is shared because two separate callbacks use it: the "you_are_blocked" handler
    // raises it and the request's failure callback reads it afterwards. Showing the popup directly
    // in the handler would put it ahead of the caller's own refusal step. permissionDenied is
    // passed as true for deletion and join, and false for the creation allowance.
    request.SetHandleError(true);
    request.AddSpecificError("you_are_blocked", [blocked](const std::string&) { *blocked = true; });
    request.AddSpecificError("server_not_available", [](const std::string&) { ShowServersNotAvailable(); });
    request.AddSpecificError("maintenance_mode", [](const std::string&) { ShowServersUpdating(); });
    if (permissionDenied) request.AddSpecificError("permission_denied", [](const std::string&) { ShowDataError(); });
}

// Accepts text only if the whole of it is a number that fits an int. "12a" stops after 2 of 3
// characters and is refused; "3000000000" parses as a long long but is above the int maximum and
// is refused too. Empty text makes std::stoll throw, which the catch turns into nullopt.
std::optional<int> ToInt(const std::string& text) {
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used != text.size() || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return int(v);
    } catch (...) {
        return std::nullopt;
    }
}

// The endpoint fields of a server list (allowance, join or lobby): false, nothing written, when
// the list names no game server with its client key.
bool CacheEndpoints(const std::vector<FriendlyMatchServer>& servers) {
    // The game server and its key are looked up and checked before the first Put, so a refused
    // list leaves the earlier endpoints whole. The key is searched only within the game server
    // found, hence the null check in between.
    const FriendlyMatchServer* game = FindFriendlyMatchServer(servers, "nakama2");
    const ServerConfig* key = game ? FindServerConfiguration(*game, "nakama2_client_key") : nullptr;
    if (!game || !key) {
        Debug::LogError("[MatchJoinFlowHandler]: the reply names no game server with its client key");
        return false;
    }
    // Voice is optional: a list without it still succeeds, with voice off, an empty address and
    // port 0.
    const FriendlyMatchServer* voice = FindFriendlyMatchServer(servers, "photon_voice");
    const ServerConfig* creds = voice ? FindServerConfiguration(*voice, "photon_voice_creds") : nullptr;
    Put<Fields::NakamaIP>(game->IP);
    Put<Fields::NakamaPort>(game->Port);
    Put<Fields::NakamaScheme>(key->Configuration.Scheme);
    Put<Fields::NakamaServerKey>(key->Configuration.Key);
    // Voice counts as on only when credentials exist and are marked active. The address and port
    // are written even for inactive credentials, so readers must go by PhotonVoiceActive.
    const bool voiceOn = creds && creds->Configuration.Active;
    Put<Fields::PhotonVoiceActive>(voiceOn);
    Put<Fields::PhotonVoiceUrl>(creds ? creds->Configuration.Url : std::string());
    // Missing credentials give port 0 without a log line, while credentials whose port is not a
    // number give nullopt, which is logged and then also stored as 0. A bad voice port does not
    // stop the match.
    std::optional<int> port = creds ? ToInt(creds->Configuration.Port) : std::optional<int>(0);
    if (!port) Debug::LogError("[MatchJoinFlowHandler]: the voice port is not a number");
    Put<Fields::PhotonVoicePort>(port.value_or(0));
    return true;
}

// Ids are stored as text, so lobby 42 becomes "42"; AmIOwnerOfALobby turns the owner back into a
// number. MatchTypeID was already set by GetFriendlyMatchTypes and is replaced here by the lobby's
// own type.
void CacheLobbyInfo(const FriendlyLobbyDto& lobby) {
    Put<Fields::LastFriendlyLobbyID>(std::to_string(lobby.LobbyID));
    Put<Fields::MatchTypeID>(lobby.MatchType);
    Put<Fields::LastFriendlyRoomName>(lobby.LobbyName);
    Put<Fields::LastFriendlyLobbyOwner>(std::to_string(lobby.OwnerID));
}

// Gives an empty string when no ApplicationManager is registered, so an empty link means that none
// could be built.
std::string JoinLinkFor(int lobbyId) {
    auto app = ServiceLocator::TryFind<Foundation::ApplicationManager>();
    return app ? app->GenerateDeepLinkUrl(Foundation::DeepLinkType::JoinLobby, {{"id", std::to_string(lobbyId)}}) : std::string();
}

// Room names and match ids are kept in the fields in their raw form and pass through here just
// before a request that wants the cleaned form.
std::string StripSuffix(std::string id) { return Features::LayerThree::MatchJoinFlow::CleanMatchId(std::move(id)); }

}  // namespace

// One create or join: its callbacks run at most once, and the overlay it showed is hidden once.
struct FriendlyMatchJoinFlowHandlerService::Attempt {
    // Set by StartAttempt, which wraps the caller's callbacks so that busy_ is released before
    // they run.
    std::function<void()> onAllowed, onNotAllowed;
    uint64_t overlay = 0;
    // Raised before the final callback; the refuse steps and the join's last callback test it, so
    // a late second failure does nothing.
    bool ended = false;
};

FriendlyMatchJoinFlowHandlerService::FriendlyMatchJoinFlowHandlerService() = default;

// The callbacks' weak copies expire when alive_ itself is destroyed, which happens after this
// body. customMatch is dropped here, while the service's other members still exist.
FriendlyMatchJoinFlowHandlerService::~FriendlyMatchJoinFlowHandlerService() {
    *alive_ = false;
    customMatch.reset();
}

std::shared_ptr<Foundation::AbstractMetaGameplayPort> FriendlyMatchJoinFlowHandlerService::Port() const {
    return ServiceLocator::TryFind<Foundation::AbstractMetaGameplayPort>();
}

// Three sources in order: the gameServer hook, the manager inside the port, then the service
// locator. A hook that is set has the last word, even when it returns null, so callers must check
// the result.
std::shared_ptr<Net::NakamaManager> FriendlyMatchJoinFlowHandlerService::Manager() const {
    if (gameServer) return gameServer();
    if (auto port = std::dynamic_pointer_cast<Net::KovraMetaGameplayPort>(Port()))
        if (auto manager = port->Manager()) return manager;
    return ServiceLocator::TryFind<Net::NakamaManager>();
}

// ---- the friendly type ----

void FriendlyMatchJoinFlowHandlerService::GetFriendlyMatchTypes(std::function<void()> onReqSuccess, std::function<void()> onReqFail) {
    // The types are fetched anew at the start of each create, join and rejoin check, so the entry
    // cost and the coin amounts of the match come from the server's current reply.
    auto request = std::make_shared<FriendlyMatchTypesRequest>();
    request->SetHandleError(false);
    request->SendRequest(
        [onReqSuccess, onReqFail](const FriendlyMatchTypesResponseData& reply) {
            // Every field first: a type that cannot be read leaves the previous type's fields whole.
            const FriendlyMatchTypeResponseDto* type = FindFriendlyMatchTypeData(reply.MatchTypes, FRIENDLY_TYPE_NAME);
            // One chain finds the first fault, and its order matters: type must be non-null before
            // its packages are read, and win must hold a value before the sum is checked. The sum
            // is made in 64 bits, so an entry cost of 2147483600 plus a win of 100 is caught
            // instead of overflowing an int.
            std::string fault;
            std::optional<int> lose, win;
            if (!type) fault = "no \"Friendly\" match type";
            else if (!(lose = FindCoinAmountInRewardPackage(type->LoserPackage))) fault = "the loser package has no coin";
            else if (!(win = FindCoinAmountInRewardPackage(type->WinnerPackage))) fault = "the winner package has no coin";
            else if (int64_t(type->EntryCost.Amount) + *win > std::numeric_limits<int>::max()) fault = "the winner's coins overflow";
            else if (!std::isfinite(type->SharedRatio)) fault = "the shared ratio is not a number";
            // A reply that arrives but cannot be used is treated like a failed request: the caller
            // gets onReqFail and no field changes.
            if (!fault.empty()) {
                Debug::LogError("[MatchJoinFlowHandler]: " + fault);
                if (onReqFail) onReqFail();
                return;
            }
            Put<Fields::MatchTypeID>(type->Id);
            Put<Fields::ThisMatchLoseCoinAmount>(*lose);
            // The winner's amount includes his own stake: an entry cost of 100 and a winner
            // package of 150 store 250. This is the sum whose range was checked above.
            Put<Fields::ThisMatchWinCoinAmount>(type->EntryCost.Amount + *win);
            // The lost cups are fixed at 0, while a win can bring up to the type's MaxCup as
            // stored in the next field.
            Put<Fields::ThisMatchLoseCupAmount>(0);
            Put<Fields::ThisMatchWinCupAmount>(type->MaxCup);
            Put<Fields::ThisMatchStringQuery>(type->MatchmakingQuery);
            Put<Fields::FriendlyMatchEntryCost>(type->EntryCost.Amount);
            Put<Fields::FriendlyMatchSharedRatio>(float(type->SharedRatio));
            Debug::Log("QUERY ~~~~ " + type->MatchmakingQuery);
            if (onReqSuccess) onReqSuccess();
        },
        [onReqFail](const std::string& raw) {
            // Only an unreachable host or a time-out brings up a popup here; other failures are
            // logged and passed on through onReqFail.
            HandleServerFailureResponse(raw);
            Debug::Log("[GET MATCH TYPE ] : request fail " + raw);
            if (onReqFail) onReqFail();
        });
}

// ---- create ----

std::shared_ptr<FriendlyMatchJoinFlowHandlerService::Attempt> FriendlyMatchJoinFlowHandlerService::StartAttempt(
    std::function<void()> onAllowed, std::function<void()> onNotAllowed) {
    // One attempt at a time: create and join share customMatch and the lobby fields, so two at
    // once would overwrite each other. The refused caller is told at once, and the null result
    // means there is nothing more for him to do.
    if (busy_) {
        Debug::LogWarning("[MatchJoinFlowHandler]: a lobby is being created or joined; this attempt is refused");
        if (onNotAllowed) onNotAllowed();
        return nullptr;
    }
    busy_ = true;
    auto attempt = std::make_shared<Attempt>();
    // Only the write to busy_ depends on the service being alive; the caller's callback runs
    // either way. busy_ is released first, so the callback may itself start a new attempt without
    // being refused.
    std::weak_ptr<bool> alive = alive_;
    attempt->onAllowed = [this, alive, onAllowed] {
        if (!alive.expired()) busy_ = false;
        if (onAllowed) onAllowed();
    };
    attempt->onNotAllowed = [this, alive, onNotAllowed] {
        if (!alive.expired()) busy_ = false;
        if (onNotAllowed) onNotAllowed();
    };
    return attempt;
}

void FriendlyMatchJoinFlowHandlerService::TryToCreateAFriendlyLobby(std::function<void()> onAllowed, std::function<void()> onNotAllowed) {
    // The wrapper adds the log line to every refusal, including the immediate one that
    // StartAttempt gives when another attempt is running.
    auto attempt = StartAttempt(std::move(onAllowed), [onNotAllowed] {
        Debug::Log("[MatchJoinFlowHandler]: CANT CREATE LOBBY");
        if (onNotAllowed) onNotAllowed();
    });
    // Null means the caller has already had his refusal, so no overlay is shown.
    if (!attempt) return;
    std::weak_ptr<bool> alive = alive_;
    // The returned number identifies this showing of the overlay and is kept in the attempt, so
    // that whichever callback ends it can hide that same one.
    if (auto overlay = LoadingOverlay::Find()) attempt->overlay = overlay->StartShowingLoadingOverlay();
    GetFriendlyMatchTypes(
        [this, alive, attempt] {
            if (!alive.expired()) CheckIfUserCanCreateFriendlyLobbyRequest(attempt);
        },
        [attempt] {
            // Neither outcome would leave the caller waiting: the types failing is a refusal.
            if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay(attempt->overlay);
            attempt->onNotAllowed();
        });
}

void FriendlyMatchJoinFlowHandlerService::CheckIfUserCanCreateFriendlyLobbyRequest(std::shared_ptr<Attempt> attempt) {
    auto hide = [attempt] {
        if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay(attempt->overlay);
    };
    // Hides the overlay and tells the caller, at most once. Several branches and callbacks below
    // hold a copy of it, and the shared ended flag lets the first one win.
    auto refuse = [attempt, hide] {
        if (attempt->ended) return;
        attempt->ended = true;
        hide();
        attempt->onNotAllowed();
    };
    // The payment mode goes into the question itself; the reply's existing lobby, if there is one,
    // is compared with the same flag further down.
    auto request = std::make_shared<FriendlyLobbyCreationAllowanceRequest>(isFriendlyMatchShared);
    auto blocked = std::make_shared<bool>(false);
    AddCommonErrors(*request, blocked, false);
    // Open popups are closed first so that the message does not stack on the screen the player
    // came from. It has a shop button and can be backed out of.
    request->AddSpecificError("NOT_ENOUGH_CREDIT", [](const std::string&) {
        CloseAllPopups();
        ShowNotEnoughCoins(ShopSectionDiscount, false);
    });
    std::weak_ptr<bool> alive = alive_;
    request->SendRequest(
        [this, alive, attempt, hide, refuse](const FriendlyLobbyCreationAllowanceReply& reply) {
            if (alive.expired()) return;
            if (reply.status == 200 && reply.LobbyCreationAllowanceDto) {
                // The names are kept in allServers because HandleLobbyCreation sends them back to
                // the main server later, when this reply is gone.
                SetAllServersName(reply.LobbyCreationAllowanceDto->Servers);
                // The endpoints must be stored before HasNoLobby, which connects to the game
                // server. A list without a usable game server ends the attempt here instead.
                if (!CacheEndpoints(reply.LobbyCreationAllowanceDto->Servers)) return refuse();
                return HasNoLobby(attempt);
            }
            // Status 208 means that the player already owns a lobby, and the payment mode decides
            // what becomes of it. With the same mode it is announced again as if just created;
            // with the other mode it is deleted first. For example, a split-cost lobby is kept
            // when isFriendlyMatchShared is true and replaced when it is false.
            if (reply.status == 208 && reply.AlreadyHadLobby) {
                const FriendlyLobbyDto& lobby = reply.AlreadyHadLobby->LobbyDto;
                SetAllServersName(lobby.Servers);
                SetLobbyFields(lobby);
                if (lobby.IsCostSplit == isFriendlyMatchShared) {
                    Debug::Log("deep link: " + deepLink);
                    // The fields are filled before the event goes out, so a listener that reads
                    // the lobby's id or owner finds this lobby's values.
                    CacheLobbyInfo(lobby);
                    Propagate(OnLobbyCreatedEvent(), this);
                    attempt->ended = true;
                    hide();
                    attempt->onAllowed();
                    return;
                }
                // The other payment mode: that lobby goes, a new one is made on its servers.
                auto deletion = std::make_shared<FriendlyLobbyDeletionRequest>(lobby.LobbyID);
                auto deletionBlocked = std::make_shared<bool>(false);
                AddCommonErrors(*deletion, deletionBlocked, true);
                // A copy, because lobby refers into the reply, which may be gone by the time the
                // deletion is answered.
                const std::vector<FriendlyMatchServer> servers = lobby.Servers;
                deletion->SendRequest(
                    [this, alive, attempt, refuse, servers](const NoContent&) {
                        if (alive.expired()) return;
                        // The deleted lobby's id, room name and owner are cleared before the new
                        // room is made, so that nothing of the old one is read as current.
                        ClearMatchInfo();
                        if (!CacheEndpoints(servers)) return refuse();
                        HasNoLobby(attempt);
                    },
                    [refuse, deletionBlocked, this](const std::string& raw) {
                        HandleServerFailureResponse(raw);
                        refuse();
                        if (*deletionBlocked) ShowBlocked();
                    });
                return;
            }
            // A success the flow cannot read would leave the overlay up for good.
            Debug::LogError("[MatchJoinFlowHandler]: unexpected creation allowance status " + std::to_string(reply.status));
            refuse();
        },
        [this, refuse, blocked](const std::string& raw) {
            // The connection message comes first, then the refusal, and the blocked popup last, so
            // the caller's own cleanup of screens happens before it opens.
            HandleServerFailureResponse(raw);
            refuse();
            if (*blocked) ShowBlocked();
        });
}

void FriendlyMatchJoinFlowHandlerService::ShowBlocked() const {
    ShowMessage("عدم اجازه ورود به بازی", "به دلیل گزارش تخلف در بازی های قبلی، شما تا " + GetRemainingBlockTime() + " اجازه ورود به بازی ندارید");
}

// Reached with permission granted and endpoints cached. The remaining path is to connect, make the
// room on the game server, then register it with the main server in HandleLobbyCreation. The
// attempt travels through all three steps and succeeds only after the last.
void FriendlyMatchJoinFlowHandlerService::HasNoLobby(std::shared_ptr<Attempt> attempt) {
    Debug::Log("[MatchJoinFlowHandler]: CAN CREATE LOBBY");
    std::weak_ptr<bool> alive = alive_;
    PrepareTheGameplayAndRequestToJoinToNakama([this, alive, attempt] {
        if (alive.expired()) return;
        auto manager = Manager();
        // The connection step can work without a manager, but CustomMatch is built on a reference
        // to one, so this must be checked before the dereference.
        if (!manager) {
            Debug::LogError("[MatchJoinFlowHandler]: no game-server client for the lobby");
            if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay(attempt->overlay);
            attempt->ended = true;
            attempt->onNotAllowed();
            return;
        }
        customMatch = std::make_unique<Net::CustomMatch>(*manager, Net::GameScenario::Default, roomSize, std::nullopt);
        // The handlers are attached before the room is made, so that an event raised during
        // creation already finds them.
        BindLobby(*customMatch);
        customMatch->CreateCustomMatch([this, alive, attempt](bool ok, const std::string& error) {
            if (alive.expired()) return;
            if (ok) return HandleLobbyCreation(attempt);
            // The caller is told before DeleteSession, because that call closes popups and changes
            // the scene.
            Debug::LogError("[MatchJoinFlowHandler]: the lobby's room could not be made: " + error);
            if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay(attempt->overlay);
            attempt->ended = true;
            attempt->onNotAllowed();
            DeleteSession();
        });
    });
}

// Registers the freshly made room as a lobby on the main server, which is what gives it the id
// that others join by.
void FriendlyMatchJoinFlowHandlerService::HandleLobbyCreation(std::shared_ptr<Attempt> attempt) {
    const std::string base = UnityServerConnection::Get().BaseURL();
    const std::string link = base + "/api/dl/?" + "pardavel://game?join_lobby?" + "id!{id}";
    // Read from the field, so the room's name must be stored there by the time creation reports
    // success. The request takes it twice: cleaned by StripSuffix, and raw.
    const std::string roomName = Get<Fields::LastFriendlyRoomName>();
    // A missing or unreadable player id is sent as owner 0 rather than stopping the creation.
    const int owner = ToInt(Get<Fields::ID>()).value_or(0);
    auto request = std::make_shared<FriendlyLobbyCreationRequest>(allServers, isFriendlyMatchShared, link, StripSuffix(roomName),
                                                                  roomName, FriendlyMatchTypeIdOnServer, owner);
    request->SetHandleError(true);
    // Here the room already exists, so the message is modal and has no shop button, unlike the one
    // shown at the allowance step.
    request->AddSpecificError("not_enough_credits", [](const std::string&) { ShowNotEnoughCoins(std::nullopt, true); });
    auto hide = [attempt] {
        if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay(attempt->overlay);
    };
    std::weak_ptr<bool> alive = alive_;
    request->SendRequest(
        [this, alive, attempt, hide](const FriendlyLobbyCreationResponse& reply) {
            if (alive.expired()) return;
            // This must come before the next line, since it builds the deepLink that is stored
            // there. On the creator's side the stored link is thus the locally built one; a joiner
            // stores the link the server sends.
            SetLobbyFields(reply.LobbyDto);
            Put<Fields::LastFriendlyMatchDeepLink>(deepLink);
            Debug::Log("deep link: " + deepLink);
            CacheLobbyInfo(reply.LobbyDto);
            Propagate(OnLobbyCreatedEvent(), this);
            hide();
            // Sends the lobby's id to the room as match state. It reads the field that
            // CacheLobbyInfo has just written, so it cannot move above that call.
            if (auto manager = Manager()) manager->SendMessage_AsMatchState(211, Get<Fields::LastFriendlyLobbyID>());
            attempt->ended = true;
            attempt->onAllowed();
        },
        [this, alive, attempt, hide](const std::string& raw) {
            if (alive.expired()) return;
            HandleServerFailureResponse(raw);
            hide();
            attempt->ended = true;
            attempt->onNotAllowed();
            // The room has no lobby on the main server: nobody could join or start it.
            if (customMatch) customMatch->LeaveCustomMatchLobby();
            customMatch.reset();
            ClearMatchInfo();
        });
}

// ---- join ----

void FriendlyMatchJoinFlowHandlerService::TryJoinALobby(int id, std::function<void()> onAllowed, std::function<void()> onNotAllowed) {
    // The attempt is claimed before any request goes out; a second join, such as a link opened
    // during a creation, is refused here.
    auto attempt = StartAttempt(std::move(onAllowed), std::move(onNotAllowed));
    if (!attempt) return;
    std::weak_ptr<bool> alive = alive_;
    auto overlay = LoadingOverlay::Find();
    if (overlay) attempt->overlay = overlay->StartShowingLoadingOverlay();
    auto hide = [attempt] {
        if (auto o = LoadingOverlay::Find()) o->StopShowingLoadingOverlay(attempt->overlay);
    };
    GetFriendlyMatchTypes(
        [this, alive, attempt, hide, id] {
            if (alive.expired()) return;
            auto request = std::make_shared<FriendlyLobbyJoinAccessRequest>(id);
            // Joining registers more refusals than creating does: besides the shared codes,
            // including "permission_denied", there are two of its own, too few coins and a lobby
            // that does not exist.
            auto blocked = std::make_shared<bool>(false);
            AddCommonErrors(*request, blocked, true);
            request->AddSpecificError("INSUFFICIENT_FUND", [](const std::string&) {
                CloseAllPopups();
                ShowNotEnoughCoins(ShopSectionCoin, false);
            });
            request->AddSpecificError("LOBBY_NOT_FOUND", [](const std::string&) { ShowMessage("خطا", "اتاق مورد نظر وجود ندارد", true); });
            // Serves both the request's failure and the later steps, which pass empty text because
            // there is no server answer to interpret. ClearMatchInfo is needed since the lobby's
            // fields may already have been written; without it the player would still seem to be
            // in a lobby he failed to enter.
            auto refuse = [this, alive, attempt, hide, blocked](const std::string& raw) {
                if (alive.expired() || attempt->ended) return;
                attempt->ended = true;
                ClearMatchInfo();
                HandleServerFailureResponse(raw);
                Debug::Log("[MatchJoinFlowHandler]: Can't join");
                hide();
                attempt->onNotAllowed();
                if (*blocked) ShowBlocked();
            };
            request->SendRequest(
                [this, alive, attempt, hide, refuse](const FriendlyLobbyJoinAccessResponse& reply) {
                    if (alive.expired()) return;
                    const FriendlyLobbyJoinAccessDto& lobby = reply.LobbyDto;
                    // Checked before any lobby field is written, and before the connection that
                    // uses the endpoints.
                    if (!CacheEndpoints(lobby.Servers)) return refuse("");
                    Put<Fields::LastFriendlyLobbyID>(std::to_string(lobby.LobbyID));
                    Put<Fields::LastFriendlyRoomName>(lobby.LobbyName);
                    // AmIOwnerOfALobby compares this id with the player's own, and JoinFromLink
                    // uses it to ask for the owner's profile.
                    Put<Fields::LastFriendlyLobbyOwner>(std::to_string(lobby.Owner));
                    Put<Fields::LastFriendlyMatchDeepLink>(lobby.DeepLink);
                    PrepareTheGameplayAndRequestToJoinToNakama([this, alive, attempt, hide, refuse] {
                        if (alive.expired()) return;
                        // Asked for again after connecting, rather than captured earlier, so the
                        // room is built on the manager that is current now.
                        auto manager = Manager();
                        if (!manager) return refuse("");
                        // The short constructor is enough for a joiner: unlike the creator, he
                        // gives no scenario and no room size.
                        customMatch = std::make_unique<Net::CustomMatch>(*manager);
                        BindLobby(*customMatch);
                        customMatch->JoinCustomMatchLobby([this, alive, attempt, hide](bool ok, const std::string& error) {
                            // The ended test keeps a second report from the room from calling the
                            // caller back or tearing down the session again.
                            if (alive.expired() || attempt->ended) return;
                            attempt->ended = true;
                            if (!ok) {
                                // A full or missing room was told by its event; the lobby is not ours.
                                Debug::Log("[MatchJoinFlowHandler]: Can't join the room: " + error);
                                // The lobby's fields go first and the session last. DeleteSession
                                // changes the scene, so the overlay is hidden and the caller told
                                // before it.
                                ClearMatchInfo();
                                hide();
                                attempt->onNotAllowed();
                                DeleteSession();
                                return;
                            }
                            Propagate(OnCanJoinToLobbyEvent(), this);
                            Debug::Log("[MatchJoinFlowHandler]: Can join");
                            hide();
                            // The state moves on before onAllowed, so a caller who looks at it
                            // there sees a finished join.
                            FriendlyMatchJoinFlowState_ = FriendlyMatchJoinFlowState::AllowedToMakeMatch;
                            attempt->onAllowed();
                        });
                    });
                },
                refuse);
        },
        [attempt, hide] {
            // The type request failed before any lobby field was written, so unlike refuse above
            // this has nothing to clear.
            hide();
            attempt->ended = true;
            attempt->onNotAllowed();
        });
}

bool FriendlyMatchJoinFlowHandlerService::AmIOwnerOfALobby() const {
    // An empty owner means no lobby is stored, because clearing the lobby writes empty text.
    const std::string owner = Get<Fields::LastFriendlyLobbyOwner>();
    if (owner.empty()) {
        Debug::Log("No lobby owner information found. Returning false.");
        return false;
    }
    // Compared as numbers, and both must parse: "42" and "42" match, while two unreadable ids do
    // not, even if their texts are equal.
    const auto ownerId = ToInt(owner), me = ToInt(Get<Fields::ID>());
    if (ownerId && me && *ownerId == *me) {
        Debug::Log("User is the owner of the lobby. Returning true.");
        return true;
    }
    return false;
}

// ---- the game-server connection ----

void FriendlyMatchJoinFlowHandlerService::PrepareTheGameplayAndRequestToJoinToNakama(std::function<void()> doneAction) {
    // Shared by create and join. It drops the old room, sets up a new session, attaches the
    // callbacks and then connects; doneAction is handed to the port and carries on the caller's
    // flow. The endpoint fields must already hold the wanted server.
    FriendlyMatchJoinFlowState_ = FriendlyMatchJoinFlowState::WaitingForMatchmakerToFindMatch;
    auto port = Port();
    if (!port) {
        Debug::LogError("[MatchJoinFlowHandler]: no gameplay port");
        OnMatchFindFail("mw");
        return;
    }
    // The previous room goes before the new session is set up, so its handlers do not act on the
    // new one.
    customMatch.reset();
    port->SetupANewGameplaySession(true);
    // Taken after the session is set up, so the callbacks below go to the manager in use for this
    // session. It may be null, in which case the model gets a null presence manager and no
    // callbacks are registered.
    auto manager = Manager();
    lobyyNakamaModel = std::make_unique<Net::LobbyNakamaModel>(manager ? &manager->GetPresenceManager() : nullptr, false, true);
    std::weak_ptr<bool> alive = alive_;
    if (manager) {
        manager->RegisterMatchDataRetrieveCallback([this, alive](const std::string& data) {
            if (!alive.expired()) SetRoomData(data);
        });
        manager->RegisterMatchStartFailedCallback([this, alive](const std::string& source) {
            if (!alive.expired()) OnMatchFindFail(source);
        });
        // A socket closed while matchmaking or while in the lobby has the same result, so both
        // registrations share this one handler.
        auto closed = [this, alive] {
            if (!alive.expired()) DeleteSession();
        };
        manager->RegisterOnSocketCloseInMatchmakingCallback(closed);
        manager->RegisterOnSocketCloseInLobbyCallback(closed);
        manager->GetPresenceManager().RegisterCallBackForMatchPresenceLobbyUpdate(
            [this, alive](const Net::MatchPresencesTableDataStructure& table) {
                if (!alive.expired()) UpdateMatchPresence(table);
            });
    }
    // Last on purpose: the callbacks above are in place before the connection can deliver room
    // data, a failure or a presence change.
    port->RequestToConnectToNakama(std::move(doneAction));
}

// Connects the room to the rest of the game: lobby events are sent on through the event manager,
// and player data goes to the port. Each handler looks up the port when it runs instead of holding
// it, so it follows a port that was replaced or removed.
void FriendlyMatchJoinFlowHandlerService::BindLobby(Net::CustomMatch& lobby) {
    std::weak_ptr<bool> alive = alive_;
    lobby.OnLobbyIsFull = [this, alive] {
        if (!alive.expired()) Propagate(OnLobbyIsFull(), this);
    };
    lobby.onLobbyNotFound = [this, alive] {
        if (!alive.expired()) Propagate(onLobbyNotFound(), this);
    };
    lobby.OnStartMatch = [this, alive] {
        if (!alive.expired()) Propagate(OnStartMatch(), this);
    };
    lobby.MakeThePlayersPresentationDataInLobby = [this, alive](const std::string& raw) {
        if (alive.expired()) return;
        if (auto port = Port()) port->MakeThePlayersPresentationDataInLobby(raw);
    };
    lobby.MakeThePlayersPresentationDataReadyForGameplay = [this, alive](const std::vector<RoomPlayerData>& players, bool rejoining) {
        if (alive.expired()) return;
        auto port = Port();
        // A false result from the port means that the players' data could not be prepared, and
        // this is reported back to the port as a failed join. Without a port, nothing is done.
        if (port && !port->MakeThePlayersPresentationDataReadyForGameplay(players, rejoining)) port->OnMatchJoinFailureFromMiddleware();
    };
    lobby.OnMatchJoinFailureFromMiddleware = [this, alive](const std::string&) {
        if (alive.expired()) return;
        if (auto port = Port()) port->OnMatchJoinFailureFromMiddleware();
    };
    // Only the uuid is passed on; a listener that needs more about the player must look it up by
    // that id.
    lobby.LeaveEvent = [this, alive](const Net::RoomPlayerInfo& info) {
        if (!alive.expired()) Propagate(OnPlayerLeftLobby(info.uuid), this);
    };
}

void FriendlyMatchJoinFlowHandlerService::SetRoomData(const std::string& matchData) {
    // The room arrives as a JSON text inside quotes, its own quotes escaped.
    std::string text = matchData;
    // Removes the outer quotes, and the next line every backslash: "{\"players\":[]}" with its
    // quotes becomes {"players":[]}. Text shorter than two characters is left alone, which keeps
    // the subtraction from wrapping below zero, and then fails the checks.
    if (text.size() >= 2) text = text.substr(1, text.size() - 2);
    std::erase(text, '\\');
    auto parsed = Foundation::JsonSerializer::Parse(text);
    // The tests run left to right, and each makes the next one possible: the text parses, is an
    // object, has "players", and that is an array. On failure the earlier retrievedRoomData stays
    // as it was.
    if (!parsed || !parsed.value->is_object() || !parsed.value->contains("players") || !(*parsed.value)["players"].is_array()) {
        Debug::LogError("[MatchJoinFlowHandler]: the room's players could not be read");
        return;
    }
    retrievedRoomData = LayerThree::GameplayTools::GetRoomPlayersInfoResponseData(*parsed.value).GetRoomPlayersData();
    Debug::Log("[MatchJoinFlowHandler]: retrievedRoomData " + std::to_string(retrievedRoomData->size()) + " players");
}

// The model is absent before a session is set up and after the lobby is left, so a late presence
// update is ignored.
void FriendlyMatchJoinFlowHandlerService::UpdateMatchPresence(const Net::MatchPresencesTableDataStructure& table) {
    if (lobyyNakamaModel) lobyyNakamaModel->OnPresenceTableUpdated(table);
}

// Ends the session after a closed socket or a failed room, and returns the player to the meta
// scene. The room and the model are dropped before the port ends the session beneath them. Unlike
// LeaveLobby it changes the scene and does not tell the room that the player is leaving.
void FriendlyMatchJoinFlowHandlerService::DeleteSession() {
    Debug::Log("RetryFindMatch Friendly match");
    customMatch.reset();
    lobyyNakamaModel.reset();
    if (auto port = Port()) port->TerminateGameplaySession(true);
    if (auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) popups->CloseAllClosablePopup();
    // One change of scene: the scene controller's.
    if (changeSceneToMeta) changeSceneToMeta();
    else if (auto app = ServiceLocator::TryFind<Foundation::ApplicationManager>()) app->ChangeSceneToMetaScene();
    // The id and the owner are emptied so that AmIOwnerOfALobby answers false afterwards; the
    // room's name is left in its field.
    Put<Fields::LastFriendlyLobbyID>(std::string());
    Put<Fields::LastFriendlyLobbyOwner>(std::string());
}

void FriendlyMatchJoinFlowHandlerService::OnMatchFindFail(const std::string& source) {
    if (auto audio = ServiceLocator::TryFind<AudioManager>()) audio->PlaySound(SoundType::HardError);
    // "mw" is the source PrepareTheGameplayAndRequestToJoinToNakama gives when there is no port;
    // any other source gets the general matchmaking title and text.
    const bool middleware = source == "mw";
    const std::string title = middleware ? "خطا" : "نتيجه درخواست جستجوي بازي";
    const std::string text =
        middleware ? "متاسفانه به دلیل عدم اتصال به سرور از بازیکنان مجددا اقدام به جستجوی بازی کنید. سکه های کیف پولتان ثابت باقی مانده است"
                   : "متاسفانه به دلیل عدم اتصال برخی از بازیکنان مجددا اقدام به جستجوی بازی کنید. سکه های کیف پولتان ثابت باقی مانده است.";
    // The button also ends the random matchmaking flow, if that service is registered, before
    // asking to go home. It captures nothing, so it works even if this service is gone by the time
    // it is pressed.
    ShowMessage(title, text, false, "بازگشت به خانه", [] {
        if (auto random = ServiceLocator::TryFind<LayerThree::MatchJoinFlow::MatchJoinFlowHandlerService>()) random->TerminateMatchJoinFlow();
        Propagate(ReturnToHomeEvent(), nullptr);
    });
    Put<Fields::EndMatchmakingTick>(Platform::UtcClock::NowUnixSeconds());
    Propagate(Micro::MatchmakingUnsuccessful(), this);
}

void FriendlyMatchJoinFlowHandlerService::HandleServerFailureResponse(const std::string& failureResponse) {
    // Compares the whole text, so only these two exact failures show the message. Server refusals
    // and the empty text that refuse passes go by in silence, since their own handlers have
    // already spoken.
    if (failureResponse == "host is unreachable" || failureResponse == "timeout")
        ShowMessage("خطا", "خطا در برقراری ارتباط با سرور.");
}

std::string FriendlyMatchJoinFlowHandlerService::GetRemainingBlockTime() const {
    return LayerThree::MatchJoinFlow::MatchJoinFlowHandlerService::RemainingBlockTimeText(Get<Fields::UnBlockTime>(),
                                                                                          Platform::UtcClock::NowUnixSeconds());
}

// Forgets which lobby the player is in. Endpoints, match type and coin amounts stay, because they
// do not belong to one lobby and are written again by the next attempt.
void FriendlyMatchJoinFlowHandlerService::ClearMatchInfo() {
    Put<Fields::LastFriendlyLobbyID>(std::string());
    Put<Fields::LastFriendlyRoomName>(std::string());
    Put<Fields::LastFriendlyLobbyOwner>(std::string());
}

void FriendlyMatchJoinFlowHandlerService::SetAllServersName(const std::vector<FriendlyMatchServer>& servers) {
    // Cleared first, so a second attempt does not send the names of an earlier reply along with
    // its own.
    allServers.clear();
    for (const auto& server : servers) allServers.push_back(server.ServerType.Name);
}

void FriendlyMatchJoinFlowHandlerService::SetLobbyFields(const FriendlyLobbyDto& lobby) {
    lobbyName = lobby.LobbyName;
    lobbyID = lobby.LobbyID;
    lobbyLink = lobby.DeepLink;
    isLobbyActive = lobby.IsActive;
    // Built from the lobby's id on this device, while lobbyLink keeps the link as the server sent
    // it; either can be filled while the other is empty.
    deepLink = JoinLinkFor(lobby.LobbyID);
}

// The player's own way out. The room is told first, since reset destroys the object that can tell
// it, and the port's session ends last. No scene is changed and no popup closed; that is left to
// the caller.
void FriendlyMatchJoinFlowHandlerService::LeaveLobby() {
    if (customMatch) customMatch->LeaveCustomMatchLobby();
    customMatch.reset();
    lobyyNakamaModel.reset();
    ClearMatchInfo();
    if (auto port = Port()) port->TerminateGameplaySession(false);
}

// ---- events ----

void FriendlyMatchJoinFlowHandlerService::OnEvent(const Foundation::GameEvent& e, const void*) {
    // The menu must be loaded before a link can be followed, so a link that started the game waits
    // until this event.
    if (e.Is<Core::Startup::MainMenuLoaded_GameStartupEvent>()) {
        // Taken and cleared at once: a failed join is not tried again at the next load.
        if (auto id = Core::DeepLink::TakeOpenedLobbyDeepLink()) {
            Debug::Log("[State Main]: lobby With Deep link " + std::to_string(*id));
            JoinFromLink(*id);
        }
        return;
    }
    if (e.Is<OnLobbyClosedEvent>()) {
        // The owner gets no message about a lobby he closed himself. The second test matters when
        // both fields are empty: "" equals "", and without it a player with no stored id would be
        // taken for the owner and told nothing.
        if (Get<Fields::LastFriendlyLobbyOwner>() == Get<Fields::ID>() && !Get<Fields::ID>().empty()) return;
        CloseAllPopups();
        Put<Fields::LastFriendlyLobbyID>(std::string());
        Put<Fields::LastFriendlyLobbyOwner>(std::string());
        ShowMessage("پیغام سیستم", "\nاتاق توسط مدیر گروه بسته شد", false, "باشه");
    }
}

// Reached from the main menu's load and from the deep-link manager. It joins first, then asks for
// the owner's profile, and opens the lobby popup only when both have succeeded.
void FriendlyMatchJoinFlowHandlerService::JoinFromLink(int id) {
    std::weak_ptr<bool> alive = alive_;
    TryJoinALobby(
        id,
        [this, alive] {
            if (alive.expired()) return;
            // The owner's id is read from the field that the join has just written, so this
            // request can only be made after onAllowed.
            auto request = std::make_shared<Core::Authentication::GetOtherUserProfileInfoRequest>(Get<Fields::LastFriendlyLobbyOwner>());
            request->SetHandleError(false);
            request->SendRequest(
                [this, alive](const Core::Authentication::OtherUserProfileResponseData& reply) {
                    if (alive.expired()) return;
                    const auto& profile = reply.GetOtherProfileData();
                    // The owner's name and looks are stored before the popup is opened, so they
                    // are there when it first draws.
                    Put<Fields::LastFriendlyLobbyOwnerName>(profile.ProfileName);
                    Put<Fields::LastFriendlyMatchOwnerAvatar>(profile.CosmeticProfileDataModel.avatarId);
                    Put<Fields::LastFriendlyMatchOwnerFrame>(profile.CosmeticProfileDataModel.frameId);
                    Put<Fields::LastFriendlyMatchOwnerNamePlaque>(profile.CosmeticProfileDataModel.namePlaqueId);
                    if (openLobbyPopup) openLobbyPopup();
                },
                [](const std::string& raw) { HandleServerFailureResponse(raw); });
        },
        [] {});
}

// ---- into the match ----

void FriendlyMatchJoinFlowHandlerService::ChangeSceneToGameScene() {
    Debug::Log("[MatchJoinFlowHandler]: ChangeToGameplayScene");
    if (auto audio = ServiceLocator::TryFind<AudioManager>()) audio->StopMusic(0);
    if (auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) popups->CloseAllClosablePopup();
    auto port = Port();
    // Stored raw, as the port gives it: RejoinPreviousFriendlyMatch hands this form back to the
    // port and strips it only for requests to the main server. Without a port, empty text is
    // stored, which the rejoin check reads as no match.
    const std::string raw = port ? port->GetMatchId() : std::string();
    Debug::Log("rawMatchId : " + raw);
    Put<Fields::LastFriendlyMatchID>(raw);
    // Copies the friendly lobby's veto choice into the general field for the match about to start.
    Put<Fields::GameMatchVetoState>(Get<Fields::FriendlyMatchVetoState>());
    if (auto socket = ServiceLocator::TryFind<Social::SocketIOManager>()) socket->DisconnectSocket();
    // These are static and would outlive the scene, so the page index, the navigation callback and
    // the meta objects are reset before the change; otherwise they could refer to pages that are
    // gone.
    PagesHolderAndNavigator::currentPageIndex = 0;
    PagesHolderAndNavigator::OnNavigatePage = nullptr;
    Objects_Meta::Reset();
    if (auto manager = Manager()) {
        // The lobby phase is over, so later room data or a matchmaking failure should not reach
        // this service any more. customMatch is kept, unlike in the paths that leave a lobby.
        manager->UnRegisterMatchDataRetrieveCallback();
        manager->UnRegisterMatchStartFailedCallback();
    }
    lobyyNakamaModel.reset();
    if (changeSceneToGameplay) changeSceneToGameplay();
    else if (auto app = ServiceLocator::TryFind<Foundation::ApplicationManager>()) app->ChangeSceneToGameplayScene();
}

// ---- rejoin ----

void FriendlyMatchJoinFlowHandlerService::CheckIfCanUserRejoinAFriendlyMatch(std::function<void()> onComplete,
                                                                            std::function<void(bool)> onFail) {
    // Asks whether the last friendly match can still be entered. onFail gets true when the answer
    // is final and false when it could not be had, so the caller knows whether trying again makes
    // sense.
    const std::string last = Get<Fields::LastFriendlyMatchID>();
    auto fail = [onFail](bool refused) {
        Debug::Log("[checkIfCanUserRejoinAFriendlyMatch]: CANT REJOIN");
        if (onFail) onFail(refused);
    };
    // Nothing was played or stored, so this counts as final and no request is sent.
    if (last.empty()) {
        Debug::Log("[ReJoinLastMatch] : rejion fail");
        if (onFail) onFail(true);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The types come first because they refill the coin and cup fields of the match, which a
    // restarted game would otherwise lack. If they fail, onFail gets false.
    GetFriendlyMatchTypes(
        [alive, last, onComplete, fail] {
            if (alive.expired()) return;
            auto request = std::make_shared<LayerThree::MatchJoinFlow::CanRejoinRequest>(StripSuffix(last));
            request->SetHandleError(false);
            request->SendRequest(
                [onComplete, fail](const LayerThree::MatchJoinFlow::CanRejoinResponseData& reply) {
                    Debug::Log("[ checkIfUserCanReJoinFriendlyMatchRequest ] : user can join friendly match");
                    // A successful reply can still say no, and that is a real refusal: onFail gets
                    // true. The server settings are cached only for a yes, so they are ready
                    // before onComplete starts the rejoin.
                    if (!reply.canRejoin()) return fail(true);
                    LayerThree::MatchJoinFlow::CacheServerSettings(reply);
                    Debug::Log("[  checkIfCanUserRejoinAFriendlyMatch ]: CAN REJOIN ]");
                    if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay();
                    if (onComplete) onComplete();
                },
                [fail](const std::string& raw) {
                    // An answer that decodes to an error code counts as a refusal and gives true;
                    // a failure without a code, such as a lost connection, gives false.
                    HandleServerFailureResponse(raw);
                    Debug::Log("[ checkIfUserCanReJoinFriendlyMatchRequest ] : user cann't join friendly match");
                    // Only the server's own answer forgets the match; a time-out keeps it.
                    fail(!MainServerRequest::DecodeFailure(raw).code.empty());
                });
        },
        [fail] { fail(false); });
}

// Sets up the session as a new lobby does, but neither connects nor registers callbacks.
void FriendlyMatchJoinFlowHandlerService::PrepareTheGameplayToRejoin() {
    if (auto port = Port()) port->SetupANewGameplaySession(true);
}

void FriendlyMatchJoinFlowHandlerService::RejoinPreviousFriendlyMatch(std::function<void()> onComplete, std::function<void()> onFail) {
    const std::string last = Get<Fields::LastFriendlyMatchID>();
    Debug::Log("[ RejoinPreviousFriendlyMatch ] : match id " + last);
    auto port = Port();
    if (!port) {
        if (onFail) onFail();
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The port gets the raw id as stored, while the player request further down gets the cleaned
    // one.
    port->RejoinPreviousMatch(last, [this, alive, last, onComplete, onFail](bool joined) {
        if (alive.expired()) return;
        if (!joined) {
            if (onFail) onFail();
            return;
        }
        // Being back in the room is not enough: the players' data must be fetched and prepared
        // before the game can show them, so onComplete waits for this second step.
        LayerThree::GameplayTools::GameplayRequestsAndResponses::GetRoomPlayersData(
            StripSuffix(last),
            [this, alive, onComplete, onFail](std::vector<RoomPlayerData> players) {
                if (alive.expired()) return;
                auto p = Port();
                // The port is looked up again because it may have changed while the request ran.
                // The flag true marks this as a rejoin. A port that refuses the data is told of
                // the failed join; with no port, only the caller is.
                if (!p || !p->MakeThePlayersPresentationDataReadyForGameplay(players, true)) {
                    if (p) p->OnMatchJoinFailureFromMiddleware();
                    if (onFail) onFail();
                    return;
                }
                if (onComplete) onComplete();
                Debug::Log("[ RejoinPreviousFriendlyMatch ] : " + std::to_string(players.size()) + " players");
            },
            [this, alive, onFail] {
                if (alive.expired()) return;
                // The room was joined but its players are unknown, so the port is told that the
                // join failed before the caller hears of it.
                if (auto p = Port()) p->OnMatchJoinFailureFromMiddleware();
                if (onFail) onFail();
            });
    });
}

// Asks the server nothing: it hides the overlay and opens the popup for making a lobby, through
// the openCreateLobbyPopup hook if one is set and otherwise through the popup manager.
void FriendlyMatchJoinFlowHandlerService::CheckIfCanUserCanJoinFriendlyLobby() {
    if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay();
    if (openCreateLobbyPopup) return openCreateLobbyPopup();
    auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!popups) return;
    if (auto* popup = popups->OpenPopup<LayerThree::MainPage::Popup_InitializeFriendlyMatch>()) popup->Setup("", "");
}

// ---- installer ----

std::shared_ptr<FriendlyMatchJoinFlowHandlerService> FriendlyMatchJoinFlowHandlerService_ServiceInstaller::Install() {
    // Registers the service before its listeners are connected. The links and the lobby manager
    // get weak references, so their callbacks do not keep the service alive and do nothing once it
    // is gone.
    auto service = std::make_shared<FriendlyMatchJoinFlowHandlerService>();
    ServiceLocator::Register(service);
    if (auto events = ServiceLocator::TryFind<Foundation::EventManager>()) events->Register(service.get());
    std::weak_ptr<FriendlyMatchJoinFlowHandlerService> weak = service;
    if (auto links = ServiceLocator::TryFind<Core::DeepLink::DeepLinkManager>())
        links->SetLobbyJoiner([weak](int id) {
            if (auto s = weak.lock()) s->JoinFromLink(id);
        });
    // Installed only when none is registered yet, so an existing lobby manager is kept with
    // whatever start callback it was given; a new one calls ChangeSceneToGameScene.
    if (!ServiceLocator::TryFind<LayerOne::LobbyManager::LobbyManager>())
        LayerOne::LobbyManager::LobbyManager_ServiceInstaller([weak] {
            if (auto s = weak.lock()) s->ChangeSceneToGameScene();
        });
    Debug::Log("[ServiceInstallers]: Installed service: [MatchJoinFlowHandlerService]");
    return service;
}

}  // namespace Features::LayerTwo::FriendlyMatchJoinflow
