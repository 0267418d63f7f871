/*
 * Redeems a typed code: the popup sends one request and, on success, announces the changed
 * profile, closes itself and opens a message. The wallet is updated while the response object is
 * being built, so this has happened before the event goes out. The pending flag lets one request
 * run at a time, and the life token tells callbacks whether the popup still exists.
 */
#include "meta/engagement/giftcode/Popup_GiftCode.h"

#include <cctype>

#include "foundation/GameEvents.h"
#include "foundation/GlobalActionRunner.h"
#include "meta/startup/ResponsePresets.h"
#include "ui/LoadingOverlay.h"
#include "ui/Popup_Message.h"

namespace Engagement::GiftCode {

GiftCodeResponse::GiftCodeResponse(const Foundation::JsonNode& reply) {
    const auto inventory = reply["inventory"];
    // The object is built only for the effect of its constructor. An inventory that is not an
    // object is skipped.
    if (inventory.IsObject()) Features::LayerThree::ResponsePresets::WalletResponseDeserializer applied(inventory);
}

Popup_GiftCode::Popup_GiftCode(std::string name) : BasePopup(std::move(name)) {
    inputGiftCode_ = &ContentRoot().Add<Platform::Ui::InputField>("InputGiftCode");
    errorText_ = &ContentRoot().Add<Platform::Ui::Text>("ErrorText");
    ContentRoot().Add<Platform::Ui::Button>("SubmitButton").onClick.AddListener([this] { OnSubmitButtonPressed(); });
    ContentRoot().Add<Platform::Ui::Button>("CloseButton").onClick.AddListener([this] { ClosePopup(); });
}

void Popup_GiftCode::OnSubmitButtonPressed() {
    const std::string typed = inputGiftCode_->GetText();
    bool blank = true;
    // The cast keeps bytes above 127, as in UTF-8 Persian text, within the range isspace accepts.
    // Empty text never enters the loop and so counts as blank.
    for (char c : typed)
        if (!std::isspace(static_cast<unsigned char>(c))) blank = false;
    if (blank || pending_) return;
    errorText_->SetText("");
    auto request = std::make_shared<GiftCodeRequest>(typed);
    std::weak_ptr<int> life = life_;
    request->AddSpecificError("code_already_used", [this, life](const std::string&) {
        if (!life.expired()) errorText_->SetText(GiftCodePopupStaticTexts::CodeHasBeenUsedBefore);
    });
    request->AddSpecificError("gift_code_not_found", [this, life](const std::string&) {
        if (!life.expired()) errorText_->SetText(GiftCodePopupStaticTexts::CodeIsInvalid);
    });
    auto overlay = LoadingOverlay::Find();
    const auto token = overlay ? overlay->StartShowingLoadingOverlay("") : 0;
    pending_ = true;
    request->SendRequest(
        [this, life, overlay, token](const GiftCodeResponse&) {
            // The overlay is stopped before the life test because it is not part of the popup: it
            // would stay up if the popup went away during the request.
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            if (life.expired()) return;
            pending_ = false;
            OnRequestSuccess();
        },
        [this, life, overlay, token](const std::string&) {
            if (overlay) overlay->StopShowingLoadingOverlay(token);
            if (!life.expired()) pending_ = false;
        });
}

void Popup_GiftCode::OnRequestSuccess() {
    Foundation::EventManager::PropagateIfRegistered(Manager::Events::UserProfileWasUpdated(), this);
    ClosePopup();
    auto popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!popups) return;
    if (auto* message = popups->OpenPopup<Popup_Message>()) {
        message->Setup(GiftCodePopupStaticTexts::SuccessTitle, GiftCodePopupStaticTexts::SuccessContent);
        message->TitleText().SetText(GiftCodePopupStaticTexts::SuccessTitle);
    }
}

}  // namespace Engagement::GiftCode
