/*
 * Takes a player into a new match or back into the last one, up to the change to the gameplay
 * scene. A join check fetches the match types, writes the desired type's id and rewards into the
 * data fields, asks the server for permission and tests the seats. The search then registers the
 * game-server callbacks and starts the port; the room data must have arrived before the match is
 * reported found, because the players are prepared from it. Steps hand results on through the data
 * fields, lastMatchTypes_ and retrievedRoomData, so their order matters.
 */
#include "meta/matchmaking/MatchJoinFlowHandlerService.h"

#include <algorithm>
#include <cstdio>

#include "foundation/ApplicationManager.h"
#include "foundation/ApplicationManagerSceneController.h"
#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/Utility.h"
#include "match/rules/GameScenarioRetriever.h"
#include "meta/matchmaking/GameplayRequestsAndResponses.h"
#include "meta/matchmaking/MatchTypeRetrieverService.h"
#include "meta/matchmaking/MatchmakingEntryServices.h"
#include "meta/startup/AnalyticsEvents.h"
#include "net/NakamaManager.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "ui/AudioManager.h"
#include "ui/LoadingOverlay.h"
#include "ui/Objects_Meta.h"
#include "ui/PagesHolderAndNavigator.h"
#include "ui/Popup_Announcement.h"
#include "ui/Popup_Message.h"

namespace Features::LayerThree::MatchJoinFlow {

namespace Fields = Foundation::DataFields;
namespace Micro = Features::Global::MicroEvents;
using Foundation::ServiceLocator;
using Platform::Debug;

namespace {

std::shared_ptr<Foundation::DataManager> Data() { return ServiceLocator::TryFind<Foundation::DataManager>(); }

// Without a data manager this gives the field type's empty value, so an id or counter reads 0 and
// a name reads as an empty string. The reader cannot tell that from a stored 0 or empty text.
template <class F>
auto Get() {
    auto data = Data();
    return data ? data->GetFieldOfType<F>().value : decltype(data->GetFieldOfType<F>().value){};
}

// Without a data manager the value is dropped silently, and a later Get reads the default again.
template <class F, class V>
void Put(V value) {
    if (auto data = Data()) data->SetValueForFieldOfType<F>(value);
}

// Gives null when there is no popup manager or no popup opens, so a message can go unseen; the
// flows report their result through callbacks and do not depend on it. A locked message also loses
// its back button, which the maintenance notice uses.
Popup_Message* ShowMessage(const std::string& title, const std::string& content, bool locked = false) {
    auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!popups) return nullptr;
    auto* popup = popups->OpenPopup<Popup_Message>();
    if (!popup) return nullptr;
    popup->Setup(title, content, Popup_Message::DefaultTitle, Popup_Message::DefaultTitle, nullptr, nullptr, nullptr, 0, locked);
    popup->TitleText().SetText(title);
    if (locked) popup->DisableBackButton();
    return popup;
}

void Propagate(const Foundation::GameEvent& e, const void* sender) { Foundation::EventManager::PropagateIfRegistered(e, sender); }

Platform::Routine Delay(double seconds, std::function<void()> then) {
    co_await Platform::WaitForSecondsRealtime(seconds);
    then();
}

Platform::Routine WaitFor(std::shared_ptr<bool> flag, std::function<void()> then) {
    while (!*flag) co_await Platform::WaitForSecondsRealtime(0.3);
    then();
}

}  // namespace

// Room data, start failures and closed sockets reach the flow through these three registrations.
// Without a client the search still goes on, but no room data is heard, so a match that is found
// ends in the "mw" failure.
void NakamaMatchmakingCallbacks::Set(std::function<void(const std::string&)> matchData,
                                     std::function<void(const std::string&)> startFailed, std::function<void()> socketClosed) {
    auto manager = ServiceLocator::TryFind<EssentialServices::Network::NakamaManager>();
    if (!manager) {
        Debug::LogError("[MatchJoinFlowHandler]: no game-server client to hear the match");
        return;
    }
    manager->RegisterMatchDataRetrieveCallback(std::move(matchData));
    manager->RegisterMatchStartFailedCallback(std::move(startFailed));
    manager->RegisterOnSocketCloseInMatchmakingCallback(std::move(socketClosed));
}

void NakamaMatchmakingCallbacks::Clear() {
    auto manager = ServiceLocator::TryFind<EssentialServices::Network::NakamaManager>();
    if (!manager) return;
    manager->UnRegisterMatchDataRetrieveCallback();
    manager->UnRegisterMatchStartFailedCallback();
    // A null callback does the work of an unregister call here, so a socket that closes later no
    // longer reaches RetryFindMatch.
    manager->RegisterOnSocketCloseInMatchmakingCallback(nullptr);
}

MatchJoinFlowHandlerService::MatchJoinFlowHandlerService() = default;

// The callbacks below test expired() on a weak pointer to alive_, so what stops them is the last
// shared pointer going away with this object, not the value written here. A callback must
// therefore never capture alive_ itself as a shared pointer, or the test would pass after
// destruction.
MatchJoinFlowHandlerService::~MatchJoinFlowHandlerService() { *alive_ = false; }

std::shared_ptr<Foundation::AbstractMetaGameplayPort> MatchJoinFlowHandlerService::Port() const {
    return ServiceLocator::TryFind<Foundation::AbstractMetaGameplayPort>();
}

// ---- algorithm 1 ----

void MatchJoinFlowHandlerService::GetMatchTypes(std::function<void(int, const GetMatchTypesResponseData&)> onReqSuccess,
                                                std::function<void()> onReqFail) {
    StartRoutine(GetMatchTypesWithRetryAsync(std::move(onReqSuccess), std::move(onReqFail), maxRetries, delayMilliseconds));
}

// Pauses between tries but not after the last one: with 3 tries and 2000 ms, the failures are
// followed by 2 s, 2 s and then onReqFail. With retries at 0 nothing is sent and only onReqFail
// runs. A reply that lacks the desired type still counts as a success and is passed on with the id
// -1.
Platform::Routine MatchJoinFlowHandlerService::GetMatchTypesWithRetryAsync(
    std::function<void(int, const GetMatchTypesResponseData&)> onReqSuccess, std::function<void()> onReqFail, int retries,
    double delayMs) {
    bool requestSucceeded = false;
    int attempt = 0;
    while (attempt < retries && !requestSucceeded) {
        ++attempt;
        // The request's callbacks share these flags with the routine, which may be suspended when
        // the answer comes. They are made anew for each try, so the finished flag of a failed try
        // cannot end the wait of the next one.
        auto isComplete = std::make_shared<bool>(false);
        auto succeeded = std::make_shared<bool>(false);
        auto reply = std::make_shared<GetMatchTypesResponseData>();
        auto request = std::make_shared<GetMatchTypesRequest>();
        request->SetHandleError(false);
        request->SendRequest(
            [isComplete, succeeded, reply](const GetMatchTypesResponseData& r) {
                *reply = r;
                *succeeded = true;
                *isComplete = true;
            },
            [isComplete](const std::string&) { *isComplete = true; });
        while (!*isComplete) co_await Platform::WaitForSecondsRealtime(0.3);
        if (*succeeded) {
            int desiredId = -1;
            // Must come before onReqSuccess, because the code behind that callback reads
            // MatchTypeID and the other fields filled here.
            OnMatchTypes(*reply, desiredId);
            requestSucceeded = true;
            if (onReqSuccess) onReqSuccess(desiredId, *reply);
        } else if (attempt < retries) {
            co_await Platform::WaitForSecondsRealtime(delayMs / 1000.0);
        }
    }
    if (!requestSucceeded && onReqFail) onReqFail();
}

// Spreads one reply over the fields that later steps read. If the desired type is missing,
// desiredId keeps the caller's value and the previous type's id and rewards stay in the fields,
// while the normal, friendly and radical entries are still refreshed. The result tells whether the
// desired type was found; the retry routine goes by desiredId instead.
bool MatchJoinFlowHandlerService::OnMatchTypes(const GetMatchTypesResponseData& reply, int& desiredId) {
    lastMatchTypes_ = reply;
    // The retriever must be given this reply before GetDefaultMatchType is asked below, and
    // AllowedToMakeMatch later looks the chosen type up through it.
    if (auto retriever = ServiceLocator::TryFind<MatchTypeRetrieverService>()) retriever->SetData(&reply);
    const std::string name = Get<Fields::DesiredMatchTypeName>();
    Debug::Log("Desired match type name " + name);
    auto desired = reply.GetMatchTypeByName(name);
    if (desired) {
        desiredId = desired->Id;
        // Every amount first, so that a failing lookup leaves no mix of two types' rewards.
        auto amount = [&](const char* currency, bool winner) {
            // A lookup that throws counts as 0. A type without a gem reward, for example, still
            // gets its other amounts stored, and the previous type's gems are overwritten with 0.
            try {
                return reply.GetCurrencyAmount(desired->Id, currency, winner);
            } catch (const std::exception&) {
                return 0;
            }
        };
        const int winCoin = amount("coin", true), loseCoin = amount("coin", false);
        const int winStar = amount("star", true), loseStar = amount("star", false);
        const int winGem = amount("gem", true), loseGem = amount("gem", false);
        const int winPass = amount("seasonpass", true), losePass = amount("seasonpass", false);
        Put<Fields::MatchTypeID>(desired->Id);
        auto roles = reply.FindMatchTypeRoleConfig(desired->Id);
        if (auto scenario = ServiceLocator::TryFind<BoardGame::Logic::GameScenarioRetriever>())
            // A type without its own role set must not play the previous type's.
            scenario->SetGameScenario(roles && !roles->cards.empty() ? roles : std::nullopt);
        Put<Fields::ThisMatchWinCoinAmount>(winCoin);
        Put<Fields::ThisMatchLoseCoinAmount>(loseCoin);
        Put<Fields::ThisMatchWinStarAmount>(winStar);
        Put<Fields::ThisMatchLoseStarAmount>(loseStar);
        Put<Fields::ThisMatchWinGemAmount>(winGem);
        Put<Fields::ThisMatchLoseGemAmount>(loseGem);
        Put<Fields::ThisMatchWinSeasonPassAmount>(winPass);
        Put<Fields::ThisMatchLoseSeasonPassAmount>(losePass);
        Put<Fields::ThisMatchLoseCupAmount>(0);
        Put<Fields::ThisMatchWinCupAmount>(desired->MaxCup);
        Put<Fields::ThisMatchStringQuery>(desired->MatchMakingQuery);
    } else {
        Debug::LogError("[MatchJoinFlowHandler]: the match types name no \"" + name + "\"");
    }

    std::string normal;
    try {
        auto retriever = ServiceLocator::TryFind<MatchTypeRetrieverService>();
        // Throwing sends a missing retriever into the same catch as a failed lookup, so both fall
        // back on RandomMatchTypeName. The name settled here decides the normal type's entry cost,
        // id and veto state below.
        if (!retriever) throw std::runtime_error("no match type retriever");
        normal = retriever->GetDefaultMatchType().Name;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("[MatchJoinFlowHandler]: ") + e.what());
        normal = Get<Fields::RandomMatchTypeName>();
    }
    if (auto t = reply.GetMatchTypeByName(normal)) {
        Put<Fields::NormalMatchEntryCost>(t->EntryCost.Amount);
        Put<Fields::NormalMatchTypeID>(t->Id);
    } else {
        Debug::LogError("[MatchJoinFlowHandler]: the match types name no normal type \"" + normal + "\"");
    }
    if (auto friendly = reply.GetMatchTypeByName("Friendly")) {
        Put<Fields::FriendlyMatchEntryCost>(friendly->EntryCost.Amount);
        Put<Fields::FriendlyMatchSharedRatio>(static_cast<int>(friendly->SharedRatio));
    }
    if (auto radical = reply.GetMatchTypeByName("simple_8players_Radical")) Put<Fields::RadicalMatchEntryCost>(radical->EntryCost.Amount);
    Put<Fields::FriendlyMatchVetoState>(reply.IsVetoActive("Friendly"));
    Put<Fields::NormalMatchVetoState>(reply.IsVetoActive(normal));
    return desired.has_value();
}

// ---- algorithms 2 and 3 ----

void MatchJoinFlowHandlerService::CheckIfCanUserCanJoinAMatch(std::function<void()> onAllowed, std::function<void()> onNotAllowed) {
    auto overlay = LoadingOverlay::Find();
    // Every outcome of the check calls this before it reports. The lambda reads overlayToken_ when
    // it runs, not when it is made, so it picks up the token that is stored a few lines further
    // down.
    auto hide = [overlay, this] {
        if (overlay) overlay->StopShowingLoadingOverlay(overlayToken_);
        overlayToken_ = 0;
    };
    if (overlay) overlayToken_ = overlay->StartShowingLoadingOverlay();
    matchJoinFlowState = MatchJoinFlowState::WaitingForMiddlewareToGiveMatchTypes;
    GetMatchTypes(
        [this, hide, onAllowed, onNotAllowed](int desiredId, const GetMatchTypesResponseData&) {
            // The reply did not contain the desired type. MatchTypeID may still hold an older
            // type's id, so a permission request sent now would ask about the wrong match.
            if (desiredId < 0) {
                hide();
                if (onNotAllowed) onNotAllowed();
                return;
            }
            matchJoinFlowState = MatchJoinFlowState::WaitingForMiddlewareToSayIfYoureAllowedToPlay;
            CheckIfUserCanJoinAMatchRequest(
                [this, hide, onAllowed, onNotAllowed] {
                    // The overlay goes first, because AllowedToMakeMatch may open a popup that the
                    // player has to answer.
                    hide();
                    AllowedToMakeMatch(onAllowed, onNotAllowed);
                },
                [hide, onNotAllowed] {
                    hide();
                    if (onNotAllowed) onNotAllowed();
                });
        },
        [hide, onNotAllowed] {
            // No outcome would leave the main page waiting: the types failing is a refusal.
            hide();
            if (onNotAllowed) onNotAllowed();
        });
}

// Runs after the server's yes and can still refuse. A type that cannot be looked up is refused
// without a message, while seats that do not fit the rules are logged and shown to the player as
// servers not being ready.
void MatchJoinFlowHandlerService::AllowedToMakeMatch(std::function<void()> onAllowed, std::function<void()> onNotAllowed) {
    const int id = Get<Fields::MatchTypeID>();
    std::optional<MatchTypeData> type;
    try {
        if (auto retriever = ServiceLocator::TryFind<MatchTypeRetrieverService>()) type = retriever->GetMatchTypeData(id);
    } catch (const std::exception&) {
    }
    if (!type) {
        if (onNotAllowed) onNotAllowed();
        return;
    }
    const SeatRange seats = MatchTypeSeatsFor(id);
    // With a type for 4 to 8 players and rules for 6 to 12, the range is 6 to 8 and passes. A type
    // for 4 to 5 under the same rules gives 6 to 5, where the minimum exceeds the maximum, and is
    // refused.
    if (seats.minPlayer <= 0 || seats.minPlayer > seats.maxPlayer) {
        Debug::LogError("[MatchJoinFlowHandler]: match type " + std::to_string(id) + " seats " + std::to_string(type->MinPlayer) +
                        " to " + std::to_string(type->MaxPlayer) + " players, which its rules cannot seat");
        ShowMessage("عدم آمادگی سرورها", "در این لحظه سرورهای بازی در دسترس نیستند. لطفا چند دقیقه دیگر دوباره تلاش نمایید.");
        if (onNotAllowed) onNotAllowed();
        return;
    }
    matchJoinFlowState = MatchJoinFlowState::AllowedToMakeMatch;
    const JsonConfig* info = FindConfigContaining(*type, "match_type_info");
    if (info && info->Config && info->Config->HasInfo) {
        if (auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
            if (auto* popup = popups->OpenPopup<Popup_Announcement>()) {
                // The announcement receives onAllowed, and returning here keeps it from also being
                // run below. If no popup can be opened, control reaches the last line instead and
                // the match is allowed without the notice.
                popup->Setup(info->Config->InfoTitle, info->Config->InfoText, onAllowed);
                return;
            }
    }
    if (onAllowed) onAllowed();
}

// Asks about the type whose id is in MatchTypeID, so OnMatchTypes must have stored it first. A
// reply with canJoin false is a refusal without a message here; the messages belong to failed
// requests. On a yes, the server settings are cached before success is reported.
void MatchJoinFlowHandlerService::CheckIfUserCanJoinAMatchRequest(std::function<void()> onReqSuccess, std::function<void()> onReqFail) {
    const int id = Get<Fields::MatchTypeID>();
    Debug::Log("[MatchType]: " + std::to_string(id));
    auto request = std::make_shared<CanJoinRequest>(id);
    request->SetHandleError(true);
    // Set by the you_are_blocked handler and read in the failure callback. The message is not
    // shown by the handler itself, because the remaining time is known only after the failure
    // callback has parsed the body. This relies on the specific handler running first.
    auto blocked = std::make_shared<bool>(false);
    request->AddSpecificError("not_enough_credits", [](const std::string&) { ShowNotEnoughCreditPopup(); });
    request->AddSpecificError("you_are_blocked", [blocked](const std::string&) { *blocked = true; });
    request->AddSpecificError("server_not_available", [](const std::string&) {
        ShowMessage("عدم آمادگی سرورها", "در این لحظه سرورهای بازی در دسترس نیستند. لطفا چند دقیقه دیگر دوباره تلاش نمایید.");
    });
    request->AddSpecificError("maintenance_mode", [](const std::string&) {
        ShowMessage("بروز رسانی سرورها",
                    "به دلیل بروزرسانی سرورها، در این لحظه قادر به انجام بازی نیستید. لطفا چند دقیقه دیگر تلاش کنید.", true);
    });
    request->AddSpecificError("ALREADY_IN_GAME", [](const std::string&) {
        ShowMessage("در حال بازی", "بازیکنی با حساب شما هم اکنون در حال بازی است.");
    });
    request->SendRequest(
        [onReqSuccess, onReqFail](const CanJoinResponseData& reply) {
            if (reply.canJoin) {
                CacheServerSettings(reply);
                if (onReqSuccess) onReqSuccess();
            } else if (onReqFail) {
                onReqFail();
            }
        },
        [onReqFail, blocked](const std::string& body) {
            auto parsed = Foundation::JsonSerializer::Parse(body);
            if (!parsed || !parsed.value->is_object()) {
                // "timeout", "host is unreachable": the server was never heard.
                ShowMessage("", "خطا در برقراری ارتباط با سرور.");
            } else {
                CanJoinResponseData(*parsed.value);  // stores the un-block time of a block
            }
            if (onReqFail) onReqFail();
            // Must stay after the parsing above, which stores UnBlockTime; otherwise the remaining
            // time would be worked out from an older block.
            if (*blocked) {
                const std::string left = RemainingBlockTimeText(Get<Fields::UnBlockTime>(), Platform::UtcClock::NowUnixSeconds());
                ShowMessage("عدم اجازه ورود به بازی",
                            "به دلیل گزارش تخلف در بازی های قبلی، شما تا " + left + " اجازه ورود به بازی ندارید");
            }
        });
}

// ---- algorithms 4 and 5 ----

void MatchJoinFlowHandlerService::CheckIfCanUserCanRejoinAMatch(std::function<void()> onAllowed, std::function<void()> onNotAllowed) {
    const std::string last = Get<Fields::LastMatchID>();
    // Without a stored match there is nothing to ask, so the answer is no at once, with neither
    // overlay nor request. ChangeToGameplayScene fills this field, and a refusal by the server
    // empties it.
    if (last.empty()) {
        if (onNotAllowed) onNotAllowed();
        return;
    }
    auto overlay = LoadingOverlay::Find();
    // The token belongs to this call and is not kept in overlayToken_, so a join check cannot
    // overwrite it.
    auto token = std::make_shared<uint64_t>(overlay ? overlay->StartShowingLoadingOverlay() : 0);
    auto hide = [overlay, token] {
        if (overlay) overlay->StopShowingLoadingOverlay(*token);
    };
    GetMatchTypes(
        [hide, onAllowed, onNotAllowed, last](int, const GetMatchTypesResponseData&) {
            // The desired id is ignored, since a rejoin depends on the stored match and not on the
            // type last chosen. Fetching the types first still matters, because it refreshes the
            // fields and lastMatchTypes_, which ChangeToGameplayScene reads for the veto.
            auto request = std::make_shared<CanRejoinRequest>(CleanMatchId(last));
            request->SetHandleError(false);
            auto refused = [hide, onNotAllowed] {
                Debug::Log("[MatchJoinFlowHandler]: CANT REJOIN");
                hide();
                // Emptied so that the next check ends at the empty id without asking the server
                // again.
                Put<Fields::LastMatchID>(std::string());
                if (onNotAllowed) onNotAllowed();
            };
            request->SendRequest(
                [hide, onAllowed, refused](const CanRejoinResponseData& reply) {
                    if (!reply.canRejoin()) return refused();
                    CacheServerSettings(reply);
                    Debug::Log("[MatchJoinFlowHandler]: CAN REJOIN");
                    hide();
                    if (onAllowed) onAllowed();
                },
                [hide, onNotAllowed, refused](const std::string& body) {
                    // Only the server's own refusal forgets the match; a time-out keeps it.
                    if (!MainServerRequest::DecodeFailure(body).code.empty()) return refused();
                    Debug::Log("[MatchJoinFlowHandler]: CANT REJOIN");
                    hide();
                    if (onNotAllowed) onNotAllowed();
                });
        },
        [hide, onNotAllowed] {
            hide();
            if (onNotAllowed) onNotAllowed();
        });
}

void MatchJoinFlowHandlerService::PrepareTheGameplayToRejoin() {
    // RejoinPreviousMatch does not call SetupANewGameplaySession itself, so the caller has to run
    // this step separately.
    if (auto port = Port()) port->SetupANewGameplaySession(false);
}

// Two steps must succeed: the port joins with the raw stored id, then the room's players are
// fetched under the cleaned id and handed to the port. A failure in the second step is also told
// to the port through OnMatchJoinFailureFromMiddleware, because the join has already gone through
// by then; a failed join is reported to the caller only.
void MatchJoinFlowHandlerService::RejoinPreviousMatch(std::function<void()> onRejoinComplete, std::function<void()> onRejoinFail) {
    auto port = Port();
    if (!port) {
        if (onRejoinFail) onRejoinFail();
        return;
    }
    const std::string last = Get<Fields::LastMatchID>();
    std::weak_ptr<bool> alive = alive_;
    port->RejoinPreviousMatch(last, [this, alive, last, onRejoinComplete, onRejoinFail](bool joined) {
        // If the service is gone, neither result callback runs, so whoever destroys it during a
        // rejoin gets no answer.
        if (alive.expired()) return;
        if (!joined) {
            if (auto overlay = LoadingOverlay::Find()) overlay->StopShowingLoadingOverlay();
            if (onRejoinFail) onRejoinFail();
            return;
        }
        GameplayTools::GameplayRequestsAndResponses::GetRoomPlayersData(
            CleanMatchId(last),
            [this, alive, onRejoinComplete, onRejoinFail](std::vector<RoomPlayerData> players) {
                if (alive.expired()) return;
                Debug::Log("[MatchJoinFlowHandler]: Got room info for rejoin successfully...");
                auto p = Port();
                if (!p || !p->MakeThePlayersPresentationDataReadyForGameplay(players, true)) {
                    if (p) p->OnMatchJoinFailureFromMiddleware();
                    if (onRejoinFail) onRejoinFail();
                    return;
                }
                matchJoinFlowState = MatchJoinFlowState::ReadyToEnterTheMatch;
                if (onRejoinComplete) onRejoinComplete();
            },
            [this, alive, onRejoinFail] {
                if (alive.expired()) return;
                if (auto p = Port()) p->OnMatchJoinFailureFromMiddleware();
                if (onRejoinFail) onRejoinFail();
            });
    });
}

// ---- algorithm 6 ----

void MatchJoinFlowHandlerService::PrepareTheGameplayAndRequestToFindMatch(std::function<void()> successCallback,
                                                                        std::function<void(const std::string&)> failCallback,
                                                                        std::function<void()> backButtonDisable) {
    // Stored before anything can fail, because the missing-port case below already reports through
    // them.
    matchJoinPageMatchFindSuccessCallback = std::move(successCallback);
    matchJoinPageMatchFindFailCallback = std::move(failCallback);
    backButtonDisableCallback = std::move(backButtonDisable);
    // Drops the room of an earlier search. If it stayed and the new room data never came,
    // OnMatchFindSuccessfully would prepare the match with the previous players.
    retrievedRoomData.reset();
    matchJoinFlowState = MatchJoinFlowState::WaitingForMatchmakerToFindMatch;
    auto port = Port();
    if (!port) {
        if (matchJoinPageMatchFindFailCallback) matchJoinPageMatchFindFailCallback("mw");
        return;
    }
    port->SetupANewGameplaySession(false);
    std::weak_ptr<bool> alive = alive_;
    // Registered before RequestToFindMatch, so that room data or a start failure that comes early
    // is not missed.
    if (callbacks)
        callbacks->Set(
            [this, alive](const std::string& data) {
                if (!alive.expired()) SetRoomData(data);
            },
            [this, alive](const std::string& source) {
                if (!alive.expired() && matchJoinPageMatchFindFailCallback) matchJoinPageMatchFindFailCallback(source);
            },
            [this, alive] {
                if (!alive.expired()) RetryFindMatch();
            });
    port->RequestToFindMatch(
        [this, alive](const std::string& id) {
            if (!alive.expired()) OnMatchFindSuccessfully(id);
        },
        [this, alive] {
            if (!alive.expired() && backButtonDisableCallback) backButtonDisableCallback();
        });
}

// Accepts the room as an object or as a string holding one, which is parsed a second time. An
// object with an empty players list passes the check. Anything without a players array leaves
// retrievedRoomData empty, and nothing is reported from here: the failure surfaces when
// OnMatchFindSuccessfully finds no room and answers "mw".
void MatchJoinFlowHandlerService::SetRoomData(const std::string& matchData) {
    auto parsed = Foundation::JsonSerializer::Parse(matchData);
    Foundation::Json room;
    if (parsed && parsed.value->is_string()) {
        // The game server sends the room as a JSON string holding the object.
        auto inner = Foundation::JsonSerializer::Parse(parsed.value->get<std::string>());
        if (inner) room = *inner.value;
    } else if (parsed) {
        room = *parsed.value;
    }
    if (!room.is_object() || !room.contains("players") || !room["players"].is_array()) {
        Debug::LogError("[MatchJoinFlowHandler]: the room's players could not be read");
        retrievedRoomData.reset();
        return;
    }
    retrievedRoomData = GameplayTools::GetRoomPlayersInfoResponseData(room).GetRoomPlayersData();
}

// Sends no new search itself: it ends the session, closes the popups and goes back to the meta
// scene. When changeSceneToMeta is set, it takes the place of the application manager's scene
// change.
void MatchJoinFlowHandlerService::RetryFindMatch() {
    if (auto port = Port()) port->TerminateGameplaySession(true);
    if (auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) popups->CloseAllClosablePopup();
    if (changeSceneToMeta) changeSceneToMeta();
    else if (auto app = ServiceLocator::TryFind<Foundation::ApplicationManager>()) app->ChangeSceneToMetaScene();
}

// The id passed in is not used; ChangeToGameplayScene asks the port for it later. The counter and
// the events come before the room check, so a match that then ends in "mw" has been counted too.
// Success needs both stored room data and the port's acceptance of the players.
void MatchJoinFlowHandlerService::OnMatchFindSuccessfully(const std::string&) {
    matchJoinFlowState = MatchJoinFlowState::WaitingForMiddlewareToGiveUserData;
    Propagate(Micro::MatchmakingSuccessful(), this);
    const int count = Get<Fields::MatchCounterInSession>() + 1;
    Put<Fields::MatchCounterInSession>(count);
    Debug::Log("GAVVV: " + std::to_string(count));
    Propagate(Micro::MatchMakedInSession(SessionCountText(count)), this);
    // StartMatchmakingTick must hold Unix seconds as well, since SpentTimeRange takes plain
    // seconds: a start at 1000 and a match at 1045 give 45, reported as "Between30And60Seconds".
    const int64_t spent = Platform::UtcClock::NowUnixSeconds() - Get<Fields::StartMatchmakingTick>();
    Propagate(Micro::MatchmakingSuccessfulWithSpentTime(SpentTimeRange(spent)), this);
    if (!Get<Fields::IsRefreshedCoolDown>()) Propagate(Micro::PlayedFreeMatch(), this);
    auto port = Port();
    if (retrievedRoomData && port && port->MakeThePlayersPresentationDataReadyForGameplay(*retrievedRoomData, false)) {
        matchJoinFlowState = MatchJoinFlowState::ReadyToEnterTheMatch;
        if (matchJoinPageMatchFindSuccessCallback) matchJoinPageMatchFindSuccessCallback();
        return;
    }
    if (port) port->OnMatchJoinFailureFromMiddleware();
    if (matchJoinPageMatchFindFailCallback) matchJoinPageMatchFindFailCallback("mw");
}

// ---- algorithm 8 ----

void MatchJoinFlowHandlerService::ChangeToGameplayScene() {
    Debug::Log("[MatchJoinFlowHandler]: ChangeToGameplayScene");
    if (auto audio = ServiceLocator::TryFind<AudioManager>()) audio->StopMusic(0);
    if (auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) popups->CloseAllClosablePopup();
    auto port = Port();
    const std::string raw = port ? port->GetMatchId() : std::string();
    Debug::Log("rawMatchId : " + raw);
    // Kept raw, because RejoinPreviousMatch hands this text back to the port, while the server
    // requests clean it first. Without a port it is empty, and the next rejoin check then answers
    // no.
    Put<Fields::LastMatchID>(raw);
    // The veto of the type joined (a radical or event type may differ from the normal one).
    bool veto = Get<Fields::NormalMatchVetoState>();
    // The normal type's veto is only the fallback, for when no reply was kept or the reply has no
    // type with the stored id.
    if (lastMatchTypes_)
        if (auto t = lastMatchTypes_->GetMatchTypeByID(Get<Fields::MatchTypeID>())) veto = lastMatchTypes_->IsVetoActive(t->Name);
    Put<Fields::GameMatchVetoState>(veto);
    Debug::Log("Process completed.");
    // From here on a closed socket no longer leads to RetryFindMatch, which would end the session
    // that is about to be played.
    if (callbacks) callbacks->Clear();
    // Static members outlive a scene change, so the page index and the navigation callback have to
    // be reset by hand.
    PagesHolderAndNavigator::currentPageIndex = 0;
    PagesHolderAndNavigator::OnNavigatePage = nullptr;
    Objects_Meta::Reset();
    if (changeSceneToGameplay) changeSceneToGameplay();
    else if (auto scenes = ServiceLocator::TryFind<Foundation::ApplicationManagerSceneController>()) scenes->RequestToChangeSceneToGameplay();
}

void MatchJoinFlowHandlerService::TerminateMatchJoinFlow() {
    // Cleared before the session ends: should the teardown close the socket, the close must not
    // come back through RetryFindMatch and end the session a second time.
    if (callbacks) callbacks->Clear();
    if (auto port = Port()) port->TerminateGameplaySession(true);
}

bool MatchJoinFlowHandlerService::CheckIfUserHasHadOngoingMatch() const {
    auto port = Port();
    // Goes by the port's own cached id and not by LastMatchID, so its answer can differ from that
    // of the rejoin check, which also asks the server. Without a port the answer is no.
    return port && port->DoesUserHaveOngoingMatchIdCached();
}

// Narrows the type's own player range to what its rules support; when supportedSeatCounts is not
// set, the type's range comes back unchanged. A missing retriever, a failed lookup or an empty
// list of counts gives a default SeatRange.
SeatRange MatchJoinFlowHandlerService::MatchTypeSeatsFor(int matchTypeId) const {
    SeatRange seats;
    auto retriever = ServiceLocator::TryFind<MatchTypeRetrieverService>();
    if (!retriever) return seats;
    try {
        const auto type = retriever->GetMatchTypeData(matchTypeId);
        seats = {type.MinPlayer, type.MaxPlayer};
        if (supportedSeatCounts) {
            const auto counts = supportedSeatCounts(type.RuleSet());
            if (counts.empty()) return {};
            // The first and last counts serve as the smallest and largest, so the list must be in
            // ascending order. Gaps are not noticed: counts of 4, 6 and 8 with a type for 5 to 7
            // players give 5 to 7.
            seats.minPlayer = std::max(seats.minPlayer, counts.front());
            seats.maxPlayer = std::min(seats.maxPlayer, counts.back());
        }
    } catch (const std::exception&) {
        return {};
    }
    return seats;
}

// ---- texts ----

std::string MatchJoinFlowHandlerService::RemainingBlockTimeText(int64_t unBlockTime, int64_t now) {
    int64_t span = unBlockTime - now;
    // A block that is over, or has less than a minute left, gives an empty text.
    if (span < 60) return "";
    auto two = [](int64_t v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
        return std::string(buf);
    };
    // Each remainder removes the larger unit: 93784 seconds become 1 day, 2 hours and 3 minutes,
    // and the last 4 seconds are cut off. Parts that are zero are left out, so 7200 seconds show
    // hours only, and each part written ends in a space.
    const int64_t days = span / 86400, hours = span % 86400 / 3600, minutes = span % 3600 / 60;
    std::string text;
    if (days) text += two(days) + " " + "روز" + " ";
    if (hours) text += two(hours) + " " + "ساعت" + " ";
    if (minutes) text += two(minutes) + " " + "دقیقه" + " ";
    return text;
}

// Each limit belongs to the range above it, so 15 gives "Between15And30Seconds" and 300 gives
// "MoreThan5Minutes". The tests rely on the earlier ones having failed and must stay in rising
// order. A negative span, as after the clock was set back, counts as "Under15Seconds".
std::string MatchJoinFlowHandlerService::SpentTimeRange(int64_t s) {
    if (s < 15) return "Under15Seconds";
    if (s < 30) return "Between15And30Seconds";
    if (s < 60) return "Between30And60Seconds";
    if (s < 120) return "Between1And2Minutes";
    if (s < 300) return "Between2And5Minutes";
    return "MoreThan5Minutes";
}

std::string MatchJoinFlowHandlerService::SessionCountText(int count) {
    if (count <= 0) return "1TimeInSession";
    if (count == 1) return "2TimeInSession";
    return "3OrMoreTimeInSession";
}

std::shared_ptr<MatchJoinFlowHandlerService> MatchJoinFlowHandlerService_ServiceInstaller::Install() {
    auto service = std::make_shared<MatchJoinFlowHandlerService>();
    ServiceLocator::Register(service);
    Debug::Log("[ServiceInstallers]: Installed service: [MatchJoinFlowHandlerService]");
    return service;
}

}  // namespace Features::LayerThree::MatchJoinFlow
