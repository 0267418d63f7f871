// Inbox replies and the stored inbox: any text is read or refused without crashing; a stored
// list read back and written again gives the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/JsonNode.h"
#include "meta/engagement/inbox/InboxData.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::LayerTwo::Inbox;
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto node = Foundation::JsonNode::ParseJsonString(text);
    // Each reader has its own try block, so a refusal by one still lets the next see the same
    // node. std::abort throws nothing, so the catch cannot swallow a broken check.
    try {
        const InboxSummaryResponseData summary(node);
        for (const auto& s : summary.SummaryDatas)
            if (s.mail_access_type != MailAccessType::Public && s.mail_access_type != MailAccessType::Private) std::abort();
    } catch (const std::exception&) {
    }
    try {
        // The access type is handed in by the caller, so every message in the list must come out
        // Private whatever the text says.
        const InboxResponseData list(node, MailAccessType::Private);
        for (const auto& m : list.InboxDatas)
            if (m.mail_access_type != MailAccessType::Private) std::abort();
    } catch (const std::exception&) {
    }
    try {
        const InboxResponseDetailData detail(node, MailAccessType::Public);
        (void)detail;
    } catch (const std::exception&) {
    }
    // The second writing is compared with the first, not with the input, whose spacing or key
    // order may differ from what SerializeInbox writes.
    if (auto cached = DeserializeInbox(text)) {
        const std::string again = SerializeInbox(*cached);
        auto back = DeserializeInbox(again);
        if (!back || SerializeInbox(*back) != again) std::abort();
    }
    if (auto markers = DeserializeReadMarkers(text)) {
        const std::string again = SerializeReadMarkers(*markers);
        // Markers are held to less than the inbox: the written text must read back with the same
        // number of entries, but the texts are not compared.
        if (!DeserializeReadMarkers(again) || DeserializeReadMarkers(again)->size() != markers->size()) std::abort();
    }
    return 0;
}
