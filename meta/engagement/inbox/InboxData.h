#pragma once
// The inbox's records, the readers of the server's inbox replies and the five inbox requests.
// Date texts are kept as instants (their offset applied); the screens show them in local time.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/JsonNode.h"
#include "foundation/JsonSerializer.h"
#include "server/GeneralPurposeMainServerRequest.h"

namespace Features {

enum class CategoryType : int32_t { Out_Of_Service = 0, New_Update = 1, Update_Log = 2, Gift = 3, Ban = 4, Leaderboard = 5, Default = 6 };

namespace LayerTwo::Inbox {

enum class MailAccessType : int32_t { Public = 0, Private = 1 };
enum class ButtonFunction : int32_t { ClosePopup = 0, OpenUrl = 1, UseGiftCode = 2, OpenBanPopup = 3 };

// "Public" / "Private" (other values by number).
std::string AccessTypeName(MailAccessType type);

struct MailButtonModel {
    MailButtonModel() = default;
    MailButtonModel(int32_t color, std::string text, ButtonFunction function)
        : button_color(color), button_text(std::move(text)), button_function(function) {}
    int32_t button_color = 0;
    std::string button_text;
    ButtonFunction button_function = ButtonFunction::ClosePopup;
    bool operator==(const MailButtonModel&) const = default;
};

struct InboxData {
    bool is_mandatory = false;
    std::string name;
    int32_t id = 0;
    std::optional<Foundation::DateTime> expiration_date;
    std::string author;
    std::string url_link;
    std::string icon_link;
    std::string logo_link;
    std::string title;
    std::string description;
    std::string additional_description;
    std::vector<MailButtonModel> button;
    CategoryType category_type = CategoryType::Out_Of_Service;
    Foundation::DateTime created_at = Foundation::MinDateTime;
    MailAccessType mail_access_type = MailAccessType::Public;
    std::string timer_left_text;

    // The stored form (field names as keys, enumerations as numbers, dates as texts).
    Foundation::Json ToJson() const;
    // Null when the object is not a usable record.
    static std::optional<InboxData> FromJson(const Foundation::Json& json);
};

struct SummaryData {
    int32_t id = 0;
    bool is_mandatory = false;
    MailAccessType mail_access_type = MailAccessType::Public;
};

struct MessageRead {
    int32_t id = 0;
    MailAccessType mail_access_type = MailAccessType::Public;
};

// One message object of a list or detail reply; detail also reads "timer_left_text".
InboxData ReadInboxMessage(const Foundation::JsonNode& node, MailAccessType type, bool detail);

struct InboxResponseData {
    std::vector<InboxData> InboxDatas;
    InboxResponseData(const Foundation::JsonNode& reply, MailAccessType type);
};

struct InboxResponseDetailData {
    InboxData inboxData;
    InboxResponseDetailData(const Foundation::JsonNode& reply, MailAccessType type);
};

struct InboxSummaryResponseData {
    std::vector<int32_t> ReadMassages;
    std::vector<SummaryData> SummaryDatas;
    explicit InboxSummaryResponseData(const Foundation::JsonNode& reply);
    size_t InboxNumber() const { return SummaryDatas.size(); }
};

// A reply that is not a JSON object fails its request (logged) instead of reading as empty.
void RequireObject(const Foundation::JsonNode& reply, const char* what);

class InboxSummaryRequest : public GeneralPurposeMainServerRequest<InboxSummaryResponseData> {
public:
    InboxSummaryRequest() : GeneralPurposeMainServerRequest(true, "NaN") {}
    std::string GetLink() override { return "/api/inbox/summary/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;
};

class MassagesRequest : public GeneralPurposeMainServerRequest<InboxResponseData> {
public:
    explicit MassagesRequest(MailAccessType type) : GeneralPurposeMainServerRequest(true, "NaN"), type_(type) {}
    std::string GetLink() override { return type_ == MailAccessType::Private ? "/api/inbox/private/" : "/api/inbox/public/"; }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;

private:
    MailAccessType type_;
};
class PublicMassagesRequest : public MassagesRequest {
public:
    PublicMassagesRequest() : MassagesRequest(MailAccessType::Public) {}
};
class PrivateMassagesRequest : public MassagesRequest {
public:
    PrivateMassagesRequest() : MassagesRequest(MailAccessType::Private) {}
};

class MassageDetailRequest : public GeneralPurposeMainServerRequest<InboxResponseDetailData> {
public:
    MassageDetailRequest(MailAccessType type, int32_t id) : GeneralPurposeMainServerRequest(true, "NaN"), type_(type), id_(id) {}
    std::string GetLink() override {
        return (type_ == MailAccessType::Private ? "/api/inbox/private/" : "/api/inbox/public/") + std::to_string(id_);
    }
    HTTPRequestType GetRequestType() override { return HTTPRequestType::GET; }
    void ManageSucceedResponse(const Foundation::JsonNode& response) override;

private:
    MailAccessType type_;
    int32_t id_;
};
class PublicMassageDetailRequest : public MassageDetailRequest {
public:
    explicit PublicMassageDetailRequest(int32_t id) : MassageDetailRequest(MailAccessType::Public, id) {}
};
class PrivateMassageDetailRequest : public MassageDetailRequest {
public:
    explicit PrivateMassageDetailRequest(int32_t id) : MassageDetailRequest(MailAccessType::Private, id) {}
};

// The stored forms of the local list and of the read markers; null when the text holds no list.
std::string SerializeInbox(const std::vector<InboxData>& mails);
std::optional<std::vector<InboxData>> DeserializeInbox(const std::string& text);
std::string SerializeReadMarkers(const std::vector<MessageRead>& markers);
std::optional<std::vector<MessageRead>> DeserializeReadMarkers(const std::string& text);

}  // namespace LayerTwo::Inbox
}  // namespace Features
