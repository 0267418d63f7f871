/*
 * Backs the entry button with its data and server calls: the cost, the cooldown record, the paid
 * refresh and the start signal. GetCoolDownData stores the next free time as text in a data field,
 * and RequestForRefreshCooldown reads it back to tell how much waiting was skipped, so a fetch has
 * to come before a refresh for that figure to mean anything. Results go to the caller's
 * completion, while a refresh is also announced by an event. A missing data manager skips the
 * field access but not the completion.
 */
#include "meta/matchmaking/MatchmakingEntryServices.h"

#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/Utility.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"
#include "ui/MetaNavigationEvents.h"
#include "ui/Popup_Message.h"

namespace Features::LayerThree::MatchJoinFlow {

namespace Fields = Foundation::DataFields;
using Foundation::JsonSerializer;
using Foundation::ServiceLocator;

namespace {

std::shared_ptr<Foundation::DataManager> Data() { return ServiceLocator::TryFind<Foundation::DataManager>(); }

// Closes the popups that are open before showing the message. Returns null when there is no popup
// manager or the popup did not open.
Popup_Message* OpenMessage(const std::string& title, const std::string& content) {
    auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!popups) return nullptr;
    popups->CloseAllPopups();
    auto* popup = popups->OpenPopup<Popup_Message>();
    if (!popup) return nullptr;
    popup->Setup(title, content);
    popup->TitleText().SetText(title);
    return popup;
}

}  // namespace

// Missing or null members are accepted and keep the values the object already had; a member that
// is present but unreadable fails the whole record. After a false return the object may be half
// filled, so the caller must drop it.
bool MatchmakingCooldownData::FromJson(const Json& j) {
    if (!j.is_object()) return false;
    if (auto t = j.find("match_type"); t != j.end() && !t->is_null() && !MatchTypeData.FromJson(*t)) return false;
    auto n = j.find("next_join_time");
    if (n != j.end() && !n->is_null()) {
        if (!JsonSerializer::FromJson(*n, AvailableJoinTimeTimeStamp) ||
            !Foundation::Utility::IsRepresentableUnixTime(AvailableJoinTimeTimeStamp))
            return false;
    }
    // Runs even when the member was absent: a fresh record then gets the date of stamp 0, which is
    // long past and so reads as already available. Stamps out of range were refused above, before
    // they could reach this conversion.
    AvailableJoinTime = Foundation::Utility::ConvertTimeStampToDateTime(AvailableJoinTimeTimeStamp);
    return true;
}

void MatchmakingCooldownData::ToJson(Json& j) const {
    j["match_type"] = JsonSerializer::ToJson(MatchTypeData);
    j["next_join_time"] = AvailableJoinTimeTimeStamp;
}

MatchmakingCooldownData MatchmakingCooldownData::GenerateDefaultMatchmakingCooldownData() {
    MatchmakingCooldownData d;
    d.AvailableJoinTimeTimeStamp = 0;
    // GetCoolDownData replaces this with the date of stamp 0 on both of its paths, so its callers
    // do not get the current time.
    d.AvailableJoinTime = Foundation::Utility::GetDateTimeUtc();
    d.MatchTypeData.IsRefreshable = true;
    Cost c;
    c.Id = 1;
    c.Amount = 100;
    c.Currency = 1;
    d.MatchTypeData.RefreshCost = c;
    d.MatchTypeData.EntryCost = c;
    return d;
}

// A reply that is not an object, or has no list, gives an empty vector and no error;
// GetCoolDownData then falls back to the default record.
MatchTypesCoolDownData::MatchTypesCoolDownData(const Json& reply) {
    if (!reply.is_object()) return;
    auto list = reply.find("matches_remaining_time");
    if (list == reply.end() || !list->is_array()) return;
    for (const auto& e : *list) {
        MatchmakingCooldownData d;
        if (d.FromJson(e)) MatchmakingCoolDownData.push_back(std::move(d));
        else Platform::Debug::LogWarning("[MatchMakingCoolDownRetriever]: skipped an unreadable cooldown entry");
    }
}

void ShowNotEnoughCreditPopup() {
    auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (auto data = Data()) data->SetValueForFieldOfType<Fields::NotEnoughCreditPopupShowed>(1);
    if (!popups) return;
    popups->CloseAllPopups();
    auto* popup = popups->OpenPopup<Popup_Message>(Features::Global::MicroEvents::NotEnoughCredit("coin"));
    if (!popup) return;
    popup->Setup("کمبود سکه", "برای ورود به بازی، به اندازه کافی سکه ندارید.", "فروشگاه", Popup_Message::DefaultTitle,
                 [] { Foundation::EventManager::PropagateIfRegistered(GoToShopEvent(std::string("Coin"))); });
    popup->TitleText().SetText("کمبود سکه");
}

void MatchmakaingEntryDataService::GetEntryCost(int, std::function<void(MatchMakingEntryCost)> done) const {
    auto cost = MatchMakingEntryCost::Default();
    // Only the amount comes from the stored field; without a data manager the default of 100
    // stays. The completion runs before this method returns.
    if (auto data = Data()) cost.Amount = data->GetFieldOfType<Fields::NormalMatchEntryCost>().value;
    if (done) done(cost);
}

void MatchmakingCooldownDataService::GetCoolDownData(int playerId, int matchTypeId,
                                                     std::function<void(MatchmakingCooldownData)> done) const {
    auto request = std::make_shared<MatchmakingCooldownDataRequest>(playerId);
    request->SendRequest(
        [done, matchTypeId](const MatchTypesCoolDownData& reply) {
            // Starting from the default means that a match type the reply does not list ends with
            // stamp 0, which is to say available now. With duplicate ids the first entry wins.
            auto record = MatchmakingCooldownData::GenerateDefaultMatchmakingCooldownData();
            for (const auto& e : reply.MatchmakingCoolDownData)
                if (e.MatchTypeData.Id == matchTypeId) {
                    record = e;
                    break;
                }
            // Kept as text for RequestForRefreshCooldown, which parses it when a refresh succeeds.
            if (auto data = Data())
                data->SetValueForFieldOfType<Fields::NextFreeMatchAvailableTimeStamp>(std::to_string(record.AvailableJoinTimeTimeStamp));
            record.AvailableJoinTime = Foundation::Utility::ConvertTimeStampToDateTime(record.AvailableJoinTimeTimeStamp);
            if (done) done(record);
        },
        [done](const std::string&) {
            Platform::Debug::LogError("[MatchMakingCoolDownRetriever]: Failed Received matchmaking cooldown data from the server");
            // To the caller, a failed request looks like a cooldown that is over. The stored stamp
            // is not touched and keeps its earlier value.
            auto record = MatchmakingCooldownData::GenerateDefaultMatchmakingCooldownData();
            record.AvailableJoinTime = Foundation::Utility::ConvertTimeStampToDateTime(record.AvailableJoinTimeTimeStamp);
            if (done) done(record);
        });
}

void MatchmakingCooldownRefreshService::RequestForRefreshCooldown(int matchTypeId, std::function<void(bool)> done) const {
    auto request = std::make_shared<MatchMakingCoolDownRefresherRequest>(matchTypeId);
    request->AddSpecificError("not_enough_credits", [](const std::string&) { ShowNotEnoughCreditPopup(); });
    request->AddSpecificError("not_refreshable", [](const std::string&) {
        OpenMessage("خطا در بازیابی زمان", "درحال حاضر امکان بازیابی زمان وجود ندارد");
    });
    // Here the cooldown is already over for the server, so the finished event is raised to make
    // the presenter fetch the state again.
    request->AddSpecificStatus({409, "dont_need_refresh"}, [](const std::string&) {
        OpenMessage("پیام سیستم", "شما نیازی به بازیابی برای بازی کردن ندارید ");
        Foundation::EventManager::PropagateIfRegistered(Features::Global::MicroEvents::OnMatchmakingCoolDownFinished());
    });
    request->SendRequest(
        [done](const MatchMakingCoolDownRefresherRetriever&) {
            int count = 1;
            bool moreThanThreeHours = false;
            if (auto data = Data()) {
                // The flag and the count are stored before the event below, so that its listeners
                // read the new values.
                data->SetValueForFieldOfType<Fields::IsRefreshedCoolDown>(true);
                count = data->GetFieldOfType<Fields::RefreshedCoolDownCountInPastDay>().value + 1;
                data->SetValueForFieldOfType<Fields::RefreshedCoolDownCountInPastDay>(count);
                const int64_t now = Foundation::Utility::GetUtcTime(Foundation::Utility::GetDateTimeUtc());
                // Empty or malformed text leaves this at now, which makes the remaining time zero
                // and the flag false.
                int64_t next = now;
                try {
                    size_t used = 0;
                    // This is the stamp fetched before the refresh. With 10800 seconds left the
                    // flag is false, with 10801 it is true.
                    const std::string text = data->GetFieldOfType<Fields::NextFreeMatchAvailableTimeStamp>().value;
                    const int64_t v = std::stoll(text, &used);
                    if (used == text.size()) next = v;
                } catch (const std::exception&) {
                }
                // Reported as "more than three hours were left", the flag's name says.
                moreThanThreeHours = next - now > 3 * 3600;
            }
            Foundation::EventManager::PropagateIfRegistered(
                Features::Global::MicroEvents::OnMatchmakingCoolDownRefreshed(count, moreThanThreeHours));
            if (done) done(true);
        },
        [done](const std::string&) {
            if (done) done(false);
        });
}

// Starts no match itself: it raises the press event and leaves the rest to the listeners.
void MatchmakingEntryMatchMakeService::RequestForMatchMaking() const {
    Foundation::EventManager::PropagateIfRegistered(Features::Global::MicroEvents::OnMatchStartButtonPressed());
}

// Has to run before the entry presenter is shown, because EvaluateState throws when the cost or
// the cooldown service is missing.
void InstallMatchmakingEntryServices() {
    ServiceLocator::Register(std::make_shared<MatchmakaingEntryDataService>());
    Platform::Debug::Log("[ServiceInstallers]: Installed service: [MatchmakaingEntryDataService]");
    ServiceLocator::Register(std::make_shared<MatchmakingCooldownDataService>());
    Platform::Debug::Log("[ServiceInstallers]: Installed service: [MatchmakaingCooldownData_ServiceInstaller]");
    ServiceLocator::Register(std::make_shared<MatchmakingCooldownRefreshService>());
    Platform::Debug::Log("[ServiceInstallers]: Installed service: [MatchmakaingCooldownRefresh_ServiceInstaller]");
    ServiceLocator::Register(std::make_shared<MatchmakingEntryMatchMakeService>());
    Platform::Debug::Log("[ServiceInstallers]: Installed service: [MatchmakingEntryMatchMakeService]");
}

}  // namespace Features::LayerThree::MatchJoinFlow
