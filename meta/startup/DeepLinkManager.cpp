/*
 * Carries a link from its arrival to its effect. Launch links come through the constructor and
 * later ones through the platform listener; both enter OnDeepLinkActivated, which parses and
 * checks them at once. A checked link then waits in a routine until the main menu is loaded, and
 * Handle sends it to the lobby, referral or payment step. Those steps share data fields with other
 * code: the lobby id is handed over through one, and a pending payment key must be present in
 * another.
 */
#include "meta/startup/DeepLinkManager.h"

#include <cctype>

#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/FlagsHolder.h"
#include "platform/core/Debug.h"
#include "platform/core/Routine.h"
#include "platform/net/Url.h"
#include "platform/vendor/AndroidBridge.h"
#include "server/UnityServerConnection.h"
#include "ui/InputFieldChecker.h"

namespace Features::Core::DeepLink {

namespace Fields = Foundation::DataFields;
using Platform::Debug;

namespace {

// Must match the scheme ParseDeepLinkUrl expects, or links generated here would be refused on
// arrival.
constexpr std::string_view Scheme = "pardavel://";

// Keeps the gateway's key from leaking through timing: every byte is compared.
bool ConstantTimeEquals(const std::string& a, const std::string& b) {
    // Bits are only ever added to diff, so a length mismatch already settles the answer while the
    // loop still runs to the end.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const std::string& longer = a.size() >= b.size() ? a : b;
    for (size_t i = 0; i < longer.size(); ++i) {
        // Past its end the shorter text counts as zero bytes. Without the length bit above, "a"
        // and "a" followed by a zero byte would compare equal.
        const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
        const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }

// These names must be the ones CheckDeepLink accepts.
const char* SectionOf(DeepLinkType type) {
    switch (type) {
        case DeepLinkType::JoinLobby: return "join_lobby";
        case DeepLinkType::ZarinpalShop: return "zarinpal_shop";
        case DeepLinkType::Referral: return "invite_friend";
        default: return "";
    }
}

}  // namespace

std::optional<int> TakeOpenedLobbyDeepLink() {
    auto data = Data();
    if (!data) return std::nullopt;
    const std::string text = data->GetFieldOfType<Fields::OpenedUsingLobbyDeepLink>().value;
    if (text.empty()) return std::nullopt;
    // The text was copied above, so the field can be cleared before the id is parsed, and an
    // unusable value does not stay behind.
    data->SetValueForFieldOfType<Fields::OpenedUsingLobbyDeepLink>(std::string());
    auto id = ParseLobbyId(text);
    if (!id) Debug::LogWarning("[DeepLinkManager]: The stored lobby link is not a lobby id; dropped.");
    return id;
}

DeepLinkManager::DeepLinkManager(std::string launchLink) {
    Debug::Log("Deep Link Manager Instantiated");
    if (!launchLink.empty()) {
        Debug::Log("Launched with deep link. " + MaskedForLog(launchLink));
        // No joiner can be set yet. That is fine, because joiner_ is read only when the delayed
        // join runs.
        OnDeepLinkActivated(launchLink);
    }
}

DeepLinkManager::~DeepLinkManager() {
    // The listener and the routines both hold this object's raw pointer, so they must end with it.
    if (platformListener_) Platform::Vendor::AndroidBridge::Shared().RemoveDeepLinkActivatedListener(platformListener_);
    Platform::StopAllRoutines(this);
}

void DeepLinkManager::ListenToPlatform() {
    // A second registration would deliver each link twice. Zero means not listening.
    if (platformListener_) return;
    platformListener_ =
        Platform::Vendor::AndroidBridge::Shared().AddDeepLinkActivatedListener([this](const std::string& url) { OnDeepLinkActivated(url); });
}

void DeepLinkManager_ServiceInstaller::Install() {
    auto manager = std::make_shared<DeepLinkManager>(Platform::Vendor::AndroidBridge::Shared().AbsoluteURL());
    manager->ListenToPlatform();
    RegisterService(manager, "DeepLinkManager");
}

void DeepLinkManager::OnDeepLinkActivated(const std::string& url) {
    Debug::Log("[DeepLinkManager]: On Deep Link Activated => " + MaskedForLog(url));
    // Kept even when the link is refused below, so LastDeepLinkUrl gives the last link received,
    // not the last one accepted.
    deepLinkUrl = url;
    std::string why;
    auto parsed = ParseDeepLinkUrl(url, &why);
    if (!parsed) {
        Debug::LogWarning("[DeepLinkManager]: Link ignored: " + why);
        return;
    }
    Debug::Log("ParseDeepLinkUrl:" + parsed->section);
    auto checked = CheckDeepLink(*parsed, &why);
    if (!checked) {
        Debug::LogWarning("[DeepLinkManager]: Link ignored: " + why);
        return;
    }
    Handle(std::move(*checked));
}

namespace {

Platform::Routine WaitForMainPage(std::function<void()> then) {
    // Up to 150 waits of 0.5 seconds give the main menu about 75 seconds. The flag is tested again
    // after the last wait, and if it is already set the action runs without waiting.
    for (int attempt = 1; !Foundation::FlagsHolder::IsMainMenuLoaded; ++attempt) {
        if (attempt > DeepLinkManager::MaxHandleAttempts) {
            Debug::Log("[DeepLinkManager]: The main page did not load; the link is dropped.");
            co_return;
        }
        Debug::Log("TryToHandleDeepLink: " + std::to_string(attempt));
        co_await Platform::WaitForSeconds(DeepLinkManager::HandleAttemptInterval);
    }
    then();
}

Platform::Routine AfterSeconds(double seconds, std::function<void()> then) {
    co_await Platform::WaitForSeconds(seconds);
    then();
}

}  // namespace

void DeepLinkManager::Handle(CheckedDeepLink link) {
    // The link is captured by value because this call returns long before the main menu may be
    // ready.
    Platform::StartRoutine(this, WaitForMainPage([this, link] {
        if (link.joinLobby) HandleJoinLobbyDeepLink(link.joinLobby->lobbyId);
        if (link.referral) HandleReferralDeepLink(link.referral->tarveskId);
        if (link.payment) HandlePaymentReturn(*link.payment);
    }));
}

void DeepLinkManager::HandleJoinLobbyDeepLink(int lobbyId) {
    Debug::Log("HandleJoinLobbyDeepLink:" + std::to_string(lobbyId));
    auto data = Data();
    if (!data) return;
    // The field is the meeting point with the main page's handler: whoever takes the id first
    // empties it. If a second lobby link arrives during the delay, its id replaces the first, the
    // earlier timer joins that one, and the later timer finds nothing.
    data->SetValueForFieldOfType<Fields::OpenedUsingLobbyDeepLink>(std::to_string(lobbyId));
    Platform::StartRoutine(this, AfterSeconds(JoinDelay, [this] {
        // The main page's own handler may have taken it meanwhile.
        auto id = TakeOpenedLobbyDeepLink();
        if (!id) return;
        if (!joiner_) {
            Debug::LogWarning("[DeepLinkManager]: No lobby join flow; the lobby link is dropped.");
            return;
        }
        joiner_(*id);
    }));
}

void DeepLinkManager::HandleReferralDeepLink(const std::string& tarveskId) {
    // Only stores the id; no request is sent from here.
    if (auto data = Data()) data->SetValueForFieldOfType<Fields::OpenedUsingReferralDeepLink>(tarveskId);
    Debug::Log("HandleReferralDeepLink:" + tarveskId);
}

void DeepLinkManager::HandlePaymentReturn(const PaymentReturnLink& link) {
    auto data = Data();
    if (!data) return;
    const std::string pending = data->GetFieldOfType<Fields::ZarinPalSecretKey>().value;
    if (pending.empty()) {
        Debug::LogWarning("[DeepLinkManager]: A payment return with no payment pending; ignored.");
        return;
    }
    // A wrong key leaves the pending one in place, so the genuine return can still be accepted
    // afterwards.
    if (!ConstantTimeEquals(pending, link.key)) {
        Debug::LogWarning("[DeepLinkManager]: A payment return with another key; ignored.");
        return;
    }
    // One return per payment: a replayed link finds no key.
    data->SetValueForFieldOfType<Fields::ZarinPalSecretKey>(std::string());
    // CheckDeepLink has already lowered the status, so "OK" matches too. The pending key is
    // cleared before either event goes out.
    if (link.status == "ok")
        Foundation::EventManager::PropagateIfRegistered(Features::LayerThree::Shop::ZarinPalPurchaseSuccessEvent{}, this);
    else if (link.status == "nok")
        Foundation::EventManager::PropagateIfRegistered(Features::LayerThree::Shop::ZarinPalPurchaseFailedEvent{}, this);
    else
        Debug::LogWarning("[DeepLinkManager]: A payment return with an unknown status; ignored.");
}

std::string DeepLinkManager::GenerateDeepLinkUrl(DeepLinkType type, const DeepLinkParams& linkParams) {
    // Keys and values are encoded once here and again with the whole link below, so a "?" inside a
    // value becomes "%3F" and then "%253F". The web side's decoding removes one layer and
    // ParseDeepLinkUrl the other.
    std::string link = std::string(Scheme) + "game?" + SectionOf(type);
    for (const auto& [key, value] : linkParams)
        link += "?" + Platform::Net::UrlEncode(key) + "!" + Platform::Net::UrlEncode(value);
    // The app link is one query value of the web address, so its own "?"s stay inside it.
    return UnityServerConnection::Get().BaseURL() + "/api/dl/?" + Platform::Net::UrlEncode(link);
}

}  // namespace Features::Core::DeepLink
