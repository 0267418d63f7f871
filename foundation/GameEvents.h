#pragma once
// The application's own events, and the match-screen micro events the foundation names.
// Each class prints its full name as the analytics dispatcher expects it.
#include <string>
#include <string_view>

#include "foundation/BasicEventManager.h"

#define PV_FIELDLESS_EVENT(Name, Namespace)                                   \
    struct Name : ::Foundation::Event<Name> {                                 \
        static constexpr std::string_view FullName = Namespace "." #Name;     \
    };

namespace Manager::Events {

// The application's match-finished event (not the analytics event of the same name).
PV_FIELDLESS_EVENT(MatchFinished, "Manager.Events")
// Every feature layer is built and the game is ready.
PV_FIELDLESS_EVENT(GameFeaturesSetupSuccess, "Manager.Events")
PV_FIELDLESS_EVENT(UserProfileWasUpdated, "Manager.Events")
PV_FIELDLESS_EVENT(WalletDataWasUpdated, "Manager.Events")
// The scene "Meta" finished loading and ran its own load actions.
PV_FIELDLESS_EVENT(MetaSceneWasLoaded, "Manager.Events")
PV_FIELDLESS_EVENT(UserLogout, "Manager.Events")
PV_FIELDLESS_EVENT(MatchMakingStateLoaded, "Manager.Events")
PV_FIELDLESS_EVENT(MatchMakingStateClosed, "Manager.Events")

}  // namespace Manager::Events

namespace Features::Global::MicroEvents {

PV_FIELDLESS_EVENT(ShowMatchResultPage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnContinueButtonPressedInResultPage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnChatButtonPressedInResultPage, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnUseSticker, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnSendSticker, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(ReportButtonPressed, "Features.Global.MicroEvents")
PV_FIELDLESS_EVENT(OnOpenStickerPanel, "Features.Global.MicroEvents")

enum class GAResourceFlowType { Undefined = 0, Source = 1, Sink = 2 };
enum class ResourceCurrencyType { Coin = 0, Gem = 1 };

// Currency gained or spent.
struct ResourceChangedEvent : ::Foundation::Event<ResourceChangedEvent> {
    static constexpr std::string_view FullName = "Features.Global.MicroEvents.ResourceChangedEvent";
    ResourceChangedEvent(GAResourceFlowType resourceFlowType, ResourceCurrencyType resourceCurrency, float amount,
                         std::string itemType, std::string itemId)
        : ResourceFlowType(resourceFlowType),
          ResourceCurrency(resourceCurrency),
          Amount(amount),
          ItemType(std::move(itemType)),
          ItemId(std::move(itemId)) {}
    GAResourceFlowType ResourceFlowType;
    ResourceCurrencyType ResourceCurrency;
    float Amount;
    std::string ItemType;
    std::string ItemId;
};

}  // namespace Features::Global::MicroEvents
