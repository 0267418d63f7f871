#pragma once
// The gift-code popup: the typed code is redeemed at the main server, whose reply carries the
// player's updated wallet and inventory.
//
//   Popup_GiftCode/Content/{InputGiftCode, ErrorText, SubmitButton, CloseButton}
#include <memory>
#include <string>

#include "foundation/JsonNode.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "server/GeneralPurposeMainServerRequest.h"
#include "ui/BasePopup.h"

namespace Engagement::GiftCode {

struct GiftCodePopupStaticTexts {
    static constexpr const char* CodeHasBeenUsedBefore = "از کد قبلا استفاده شده است.";
    static constexpr const char* CodeIsInvalid = "کد نامعتبر است.";
    static constexpr const char* SuccessTitle = "کد هدیه";
    static constexpr const char* SuccessContent = "کد شما با موفقیت تایید شد و هدیه شما دریافت شد.";
};

// Applies the reply's "inventory" to the wallet and inventory when it is built.
struct GiftCodeResponse {
    explicit GiftCodeResponse(const Foundation::JsonNode& reply);
};

class GiftCodeRequest : public GeneralPurposeMainServerRequest<GiftCodeResponse> {
public:
    // One key per submit: a re-send of the same submit is granted once.
    explicit GiftCodeRequest(std::string giftCode) : GeneralPurposeMainServerRequest(true, "NaN"), giftCode_(std::move(giftCode)) {
        UseIdempotencyKey();
    }
    std::string GetLink() override { return "/api/player/gift-code/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::POST; }
    void AddParametersToJsonObject(Foundation::JsonObject& body) override { body.Add("code", giftCode_); }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override { Succeed(GiftCodeResponse(response)); }

private:
    std::string giftCode_;
};

class Popup_GiftCode : public BasePopup {
public:
    explicit Popup_GiftCode(std::string name = "Popup_GiftCode");
    Popup_GiftCode* Setup() { return this; }

    void OnSubmitButtonPressed();
    void ClosePopup() { Close(nullptr, 0.1); }
    void OnRequestSuccess();
    void OnRequestFail() { errorText_->SetText(GiftCodePopupStaticTexts::CodeIsInvalid); }

    Platform::Ui::InputField& InputGiftCode() const { return *inputGiftCode_; }
    Platform::Ui::Text& ErrorText() const { return *errorText_; }
    bool IsPending() const { return pending_; }

private:
    Platform::Ui::InputField* inputGiftCode_;
    Platform::Ui::Text* errorText_;
    bool pending_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Engagement::GiftCode
