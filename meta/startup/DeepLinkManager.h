#pragma once
// The app's own links ("pardavel://game?section?key!value..."): received at launch and while
// running, checked when they arrive, held until the main page is loaded, then handled (join a
// friendly lobby, store a referral, a payment gateway's return). Also builds such links.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ApplicationSeams.h"
#include "meta/startup/DeepLinkFormat.h"
#include "foundation/BasicEventManager.h"
#include "foundation/ServiceLocator.h"

namespace Features::LayerThree::Shop {

// Only a cue: the purchase flow still has the server verify the payment.
struct ZarinPalPurchaseSuccessEvent : ::Foundation::Event<ZarinPalPurchaseSuccessEvent> {
    static constexpr std::string_view FullName = "Features.LayerThree.Shop.ZarinPalPurchaseSuccessEvent";
};
struct ZarinPalPurchaseFailedEvent : ::Foundation::Event<ZarinPalPurchaseFailedEvent> {
    static constexpr std::string_view FullName = "Features.LayerThree.Shop.ZarinPalPurchaseFailedEvent";
};

}  // namespace Features::LayerThree::Shop

namespace Features::Core::DeepLink {

using Foundation::DeepLinkType;

// Takes the lobby id a link left for the main page and clears it, whether or not it was usable:
// whoever handles it first joins once, and a failed join is not tried again at the next load.
std::optional<int> TakeOpenedLobbyDeepLink();

class DeepLinkManager : public Foundation::IService, public Foundation::IDeepLinkGenerator {
public:
    static constexpr int MaxHandleAttempts = 150;
    static constexpr double HandleAttemptInterval = 0.5;
    static constexpr double JoinDelay = 1.0;

    // Joins a lobby for a link (the friendly join flow: allowance, room, owner's profile, popup).
    using LobbyJoiner = std::function<void(int lobbyId)>;

    // `launchLink` is the link the application was launched with ("" when none).
    explicit DeepLinkManager(std::string launchLink = "");
    ~DeepLinkManager() override;
    DeepLinkManager(const DeepLinkManager&) = delete;
    DeepLinkManager& operator=(const DeepLinkManager&) = delete;

    void SetLobbyJoiner(LobbyJoiner joiner) { joiner_ = std::move(joiner); }

    // Every received link enters here.
    void OnDeepLinkActivated(const std::string& url);

    // The web address that sends a browser on to the app link: base + "/api/dl/?" + the
    // percent-encoded app link, whose keys and values are percent-encoded in turn.
    std::string GenerateDeepLinkUrl(DeepLinkType type, const DeepLinkParams& linkParams) override;

    const std::string& LastDeepLinkUrl() const { return deepLinkUrl; }

    // Listens to the platform's link-activated notification while it lives.
    void ListenToPlatform();

private:
    void Handle(CheckedDeepLink link);
    void HandleJoinLobbyDeepLink(int lobbyId);
    void HandleReferralDeepLink(const std::string& tarveskId);
    void HandlePaymentReturn(const PaymentReturnLink& link);

    std::string deepLinkUrl;
    LobbyJoiner joiner_;
    int platformListener_ = 0;
};

// Made on the first scene: takes the launch link, listens for later ones, and builds the
// app's links for the application manager.
class DeepLinkManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

}  // namespace Features::Core::DeepLink
