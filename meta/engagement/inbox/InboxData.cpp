/*
 * Turns server inbox replies into InboxData records, and converts those records and the read
 * markers to and from the JSON text kept on the device. Reading is tolerant per field: a missing
 * or mistyped value falls back to a default, and a list entry that is not an object is skipped.
 * Only a wrong outermost shape counts as failure: a server reply then throws, and a stored text
 * gives null. The requests build their response struct from the reply and pass it to Succeed.
 */
#include "meta/engagement/inbox/InboxData.h"

#include <stdexcept>

namespace Features::LayerTwo::Inbox {

namespace {

using Foundation::Json;
using Foundation::JsonNode;

// Null stands for a missing key, a JSON null or a value that is not text, so a mail without an
// expiry date differs from one with a date.
std::optional<Foundation::DateTime> ReadDate(const JsonNode& node, const char* key) {
    const JsonNode v = node[key];
    if (!v.IsString()) return std::nullopt;
    return Foundation::JsonSerializer::ParseDate(v.Value());
}

// Both bounds are inclusive. With 0 to 3 allowed, a button function of 2 is kept, while 7 gives
// the fallback, so a number unknown to this program never becomes an enumeration value.
template <class E>
E EnumIn(int value, int lo, int hi, E fallback) {
    return value >= lo && value <= hi ? E(value) : fallback;
}

// Reads through 64 bits so that a number too large for int is noticed instead of cut: 3000000000
// gives the fallback. Text such as "5" and fractions such as 5.0 also give it.
int IntOf(const Json& j, const char* key, int fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return fallback;
    const auto v = it->get<int64_t>();
    return v < INT32_MIN || v > INT32_MAX ? fallback : int(v);
}
// A JSON null reads as empty text too, which is how the null that ToJson writes for a mail without
// expiry comes back.
std::string TextOf(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// InboxManager builds its preference keys from these words, so changing one would leave the copies
// stored under the old key unreachable.
std::string AccessTypeName(MailAccessType type) {
    switch (type) {
        case MailAccessType::Public: return "Public";
        case MailAccessType::Private: return "Private";
    }
    return std::to_string(int(type));
}

// The author has three outcomes: it starts as the message's name, is replaced by the config's
// author when there is a config object, and is cleared when there is none.
InboxData ReadInboxMessage(const JsonNode& node, MailAccessType type, bool detail) {
    InboxData d;
    d.id = node.GetInt("id", 0);
    d.author = node.GetString("name");
    d.title = node.GetString("title");
    d.name = node.GetString("name");
    d.description = node.GetString("description");
    d.is_mandatory = node.GetBoolean("is_mandatory", false);
    d.expiration_date = ReadDate(node, "expiration_date");
    // Without a readable date created_at stays MinDateTime, which puts the mail at the end of a
    // newest-first list.
    if (auto created = ReadDate(node, "created_at")) d.created_at = *created;
    const JsonNode config = node["config"];
    if (config.IsObject()) {
        d.additional_description = config.GetString("additional_description");
        d.url_link = config.GetString("url_link");
        d.logo_link = config.GetString("logo_url");
        d.icon_link = config.GetString("icon_url");
        d.author = config.GetString("author");
        for (const JsonNode& b : config.GetJsonArray("button")) {
            if (!b.IsObject()) continue;
            d.button.emplace_back(b.GetInt("button_color", 0), b.GetString("button_text"),
                                  EnumIn(b.GetInt("button_function", 0), 0, 3, ButtonFunction::ClosePopup));
        }
        // A config without a category, or with one outside 0 to 6, gives Out_Of_Service; a message
        // with no config at all gets Default below.
        d.category_type = EnumIn(config.GetInt("category", 0), 0, 6, CategoryType::Out_Of_Service);
        if (detail) d.timer_left_text = config.GetString("timer_left_text");
    } else {
        // A message without config still gets one button, which just closes the popup, so the
        // record never leaves this branch without a button.
        d.author.clear();
        d.button.emplace_back(0, "اوکی", ButtonFunction::ClosePopup);
        d.category_type = CategoryType::Default;
    }
    // The type comes from the caller, which knows which list it asked for; it is not read from the
    // message.
    d.mail_access_type = type;
    return d;
}

// Throwing matters for the lists: an empty list passed to InboxManager::FillInbox would remove
// each local mail of that type.
void RequireObject(const JsonNode& reply, const char* what) {
    if (!reply.IsObject()) throw std::runtime_error(std::string(what) + ": the reply is not an object");
}

InboxResponseData::InboxResponseData(const JsonNode& reply, MailAccessType type) {
    RequireObject(reply, "inbox list");
    for (const JsonNode& m : reply.GetJsonArray("results"))
        if (m.IsObject()) InboxDatas.push_back(ReadInboxMessage(m, type, false));
}

InboxResponseDetailData::InboxResponseDetailData(const JsonNode& reply, MailAccessType type) {
    RequireObject(reply, "inbox message");
    inboxData = ReadInboxMessage(reply, type, true);
}

// Flattens the two lists into one and tags each entry with the list it came from. The tag is
// needed because mails are identified by id and type together.
InboxSummaryResponseData::InboxSummaryResponseData(const JsonNode& reply) {
    RequireObject(reply, "inbox summary");
    for (auto [key, type] : {std::pair{"public", MailAccessType::Public}, std::pair{"private", MailAccessType::Private}})
        for (const JsonNode& e : reply.GetJsonArray(key))
            if (e.IsObject()) SummaryDatas.push_back({e.GetInt("id", 0), e.GetBoolean("is_mandatory", false), type});
}

// The response is built before Succeed is entered, so when its constructor throws, Succeed is not
// called.
void InboxSummaryRequest::ManageSucceedResponse(const JsonNode& response) { Succeed(InboxSummaryResponseData(response)); }
void MassagesRequest::ManageSucceedResponse(const JsonNode& response) { Succeed(InboxResponseData(response, type_)); }
void MassageDetailRequest::ManageSucceedResponse(const JsonNode& response) { Succeed(InboxResponseDetailData(response, type_)); }

// ---- stored forms ----

Json InboxData::ToJson() const {
    // The keys written here must match those FromJson looks up, or the field silently returns to
    // its default on the next load. They differ from the server's names (logo_link here, logo_url
    // there), so ReadInboxMessage cannot read this form.
    Json buttons = Json::array();
    for (const auto& b : button)
        buttons.push_back({{"button_color", b.button_color}, {"button_text", b.button_text}, {"button_function", int(b.button_function)}});
    return Json{{"is_mandatory", is_mandatory},
                {"name", name},
                {"id", id},
                {"expiration_date", expiration_date ? Json(Foundation::JsonSerializer::FormatDate(*expiration_date)) : Json(nullptr)},
                {"author", author},
                {"url_link", url_link},
                {"icon_link", icon_link},
                {"logo_link", logo_link},
                {"title", title},
                {"description", description},
                {"additional_description", additional_description},
                {"button", buttons},
                {"category_type", int(category_type)},
                {"created_at", Foundation::JsonSerializer::FormatDate(created_at)},
                {"mail_access_type", int(mail_access_type)},
                {"timer_left_text", timer_left_text}};
}

// Damage inside an object does not reject it: an empty object gives a record with id 0 and default
// fields.
std::optional<InboxData> InboxData::FromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    InboxData d;
    auto b = j.find("is_mandatory");
    d.is_mandatory = b != j.end() && b->is_boolean() && b->get<bool>();
    d.name = TextOf(j, "name");
    d.id = IntOf(j, "id", 0);
    // A text that cannot be parsed leaves the date null, and the mail then counts as one that does
    // not expire.
    if (auto e = TextOf(j, "expiration_date"); !e.empty()) d.expiration_date = Foundation::JsonSerializer::ParseDate(e);
    d.author = TextOf(j, "author");
    d.url_link = TextOf(j, "url_link");
    d.icon_link = TextOf(j, "icon_link");
    d.logo_link = TextOf(j, "logo_link");
    d.title = TextOf(j, "title");
    d.description = TextOf(j, "description");
    d.additional_description = TextOf(j, "additional_description");
    if (auto list = j.find("button"); list != j.end() && list->is_array())
        for (const auto& x : *list)
            if (x.is_object())
                d.button.emplace_back(IntOf(x, "button_color", 0), TextOf(x, "button_text"),
                                      EnumIn(IntOf(x, "button_function", 0), 0, 3, ButtonFunction::ClosePopup));
    d.category_type = EnumIn(IntOf(j, "category_type", 0), 0, 6, CategoryType::Out_Of_Service);
    if (auto c = Foundation::JsonSerializer::ParseDate(TextOf(j, "created_at"))) d.created_at = *c;
    // The stored number gets the same range check as a server value: a missing type reads as 0,
    // and a number such as 5 falls back, so both give Public.
    d.mail_access_type = EnumIn(IntOf(j, "mail_access_type", 0), 0, 1, MailAccessType::Public);
    d.timer_left_text = TextOf(j, "timer_left_text");
    return d;
}

// An empty list becomes the text of an empty array, which DeserializeInbox reads back as an empty
// list and not as null.
std::string SerializeInbox(const std::vector<InboxData>& mails) {
    Json list = Json::array();
    for (const auto& m : mails) list.push_back(m.ToJson());
    return Foundation::JsonSerializer::Dump(list);
}

// Null and an empty list mean different things to the caller: on null InboxManager keeps the list
// it has, on an empty list it clears it.
std::optional<std::vector<InboxData>> DeserializeInbox(const std::string& text) {
    auto parsed = Foundation::JsonSerializer::Parse(text);
    if (!parsed || !parsed.value->is_array()) return std::nullopt;
    std::vector<InboxData> mails;
    for (const auto& j : *parsed.value)
        if (auto m = InboxData::FromJson(j)) mails.push_back(std::move(*m));
    return mails;
}

// Markers are written in their order, repeats included.
std::string SerializeReadMarkers(const std::vector<MessageRead>& markers) {
    Json list = Json::array();
    for (const auto& m : markers) list.push_back({{"id", m.id}, {"mail_access_type", int(m.mail_access_type)}});
    return Foundation::JsonSerializer::Dump(list);
}

// A marker object with a missing id is kept as id 0, and one with an unknown type as Public.
std::optional<std::vector<MessageRead>> DeserializeReadMarkers(const std::string& text) {
    auto parsed = Foundation::JsonSerializer::Parse(text);
    if (!parsed || !parsed.value->is_array()) return std::nullopt;
    std::vector<MessageRead> markers;
    for (const auto& j : *parsed.value)
        if (j.is_object()) markers.push_back({IntOf(j, "id", 0), EnumIn(IntOf(j, "mail_access_type", 0), 0, 1, MailAccessType::Public)});
    return markers;
}

}  // namespace Features::LayerTwo::Inbox
