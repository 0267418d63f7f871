/*
 * Reads and writes the two packet layers that share one websocket text. An Engine.IO packet is a
 * type digit followed by data left as plain text; the data of a message packet is what the
 * Socket.IO decoder takes, and that of an open packet goes to the handshake decoder. The Socket.IO
 * decoder walks the text once from left to right, then checks the payload against the packet type.
 * JSON goes through one helper that bounds its depth and reports failure by value.
 */
#include "platform/net/SocketIoPacket.h"

#include <charconv>

#include "platform/core/JsonScan.h"

namespace Platform::Net {

namespace {

// The depth is measured on the raw text before any value tree is built. The last argument of parse
// turns exceptions off, so bad JSON comes back as a discarded value and becomes nullopt here.
std::optional<SioJson> ParseJson(std::string_view text, size_t maxDepth)
{
    if (!Platform::JsonDepthWithin(text, maxDepth)) return std::nullopt;
    SioJson parsed = SioJson::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

// A missing key, a string, a fraction such as 25000.0 and anything below 1 all give nullopt, so a
// caller cannot tell absent from invalid.
std::optional<int64_t> PositiveMs(const SioJson& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    int64_t v = it->get<int64_t>();
    if (v <= 0) return std::nullopt;
    return v;
}

}  // namespace

std::optional<EngineIoPacket> EngineIoPacket::Decode(const std::string& text)
{
    if (text.empty() || text[0] < '0' || text[0] > '6') return std::nullopt;
    EngineIoPacket p;
    // The range check above keeps the cast within the enum: '4' gives 4, Message.
    p.type = EngineIoType(text[0] - '0');
    p.data = text.substr(1);
    return p;
}

std::string EngineIoPacket::Encode() const { return char('0' + int(type)) + data; }

std::optional<EngineIoHandshake> EngineIoHandshake::Decode(const std::string& json)
{
    auto parsed = ParseJson(json, 8);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    auto sid = parsed->find("sid");
    if (sid == parsed->end() || !sid->is_string() || sid->get<std::string>().empty()) return std::nullopt;
    EngineIoHandshake h;
    h.sid = sid->get<std::string>();
    auto interval = PositiveMs(*parsed, "pingInterval");
    auto timeout = PositiveMs(*parsed, "pingTimeout");
    // Both intervals are required, despite the defaults in the struct.
    if (!interval || !timeout) return std::nullopt;
    h.pingIntervalMs = *interval;
    h.pingTimeoutMs = *timeout;
    // An absent or invalid maxPayload is not an error; the default stays.
    if (auto max = PositiveMs(*parsed, "maxPayload")) h.maxPayload = *max;
    return h;
}

// The optional parts have a fixed order: attachment count, namespace, id, payload. In
// 2/chat,7["hi"] the comma is at 6, so nsp is "/chat", the id 7 is read at index 7 and the payload
// starts at 8.
std::optional<SocketIoPacket> SocketIoPacket::Decode(const std::string& text, size_t maxDepth)
{
    if (text.empty() || text[0] < '0' || text[0] > '6') return std::nullopt;
    SocketIoPacket p;
    p.type = SocketIoType(text[0] - '0');
    size_t i = 1;
    if (p.type == SocketIoType::BinaryEvent || p.type == SocketIoType::BinaryAck) {
        // "<count>-" of binary attachments; the attachments are not supported, the header is read.
        size_t dash = text.find('-', i);
        if (dash == std::string::npos || dash == i) return std::nullopt;
        for (size_t k = i; k < dash; ++k)
            if (text[k] < '0' || text[k] > '9') return std::nullopt;
        i = dash + 1;
    }
    if (i < text.size() && text[i] == '/') {
        size_t comma = text.find(',', i);
        if (comma == std::string::npos) {
            // Without a comma the namespace takes the rest, so "1/chat" has neither id nor
            // payload.
            p.nsp = text.substr(i);
            i = text.size();
        } else {
            p.nsp = text.substr(i, comma - i);
            i = comma + 1;
        }
    }
    size_t digits = i;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits > i) {
        uint64_t id = 0;
        auto [end, ec] = std::from_chars(text.data() + i, text.data() + digits, id);
        // An id too large for 64 bits refuses the whole packet.
        if (ec != std::errc() || end != text.data() + digits) return std::nullopt;
        p.id = id;
        i = digits;
    }
    if (i < text.size()) {
        auto data = ParseJson(std::string_view(text).substr(i), maxDepth);
        if (!data) return std::nullopt;
        p.data = std::move(*data);
    }
    switch (p.type) {
    case SocketIoType::Event:
    case SocketIoType::BinaryEvent:
        if (!p.IsWellFormedEvent()) return std::nullopt;
        break;
    case SocketIoType::Ack:
    case SocketIoType::BinaryAck:
        if (!p.id || !p.data || !p.data->is_array()) return std::nullopt;
        break;
    case SocketIoType::Connect:
        if (p.data && !p.data->is_object()) return std::nullopt;
        break;
    case SocketIoType::ConnectError:
        if (p.data && !p.data->is_object() && !p.data->is_string()) return std::nullopt;
        break;
    case SocketIoType::Disconnect:
        if (p.data || p.id) return std::nullopt;
        break;
    }
    return p;
}

bool SocketIoPacket::IsWellFormedEvent() const
{
    return data && data->is_array() && !data->empty() && (*data)[0].is_string();
}

std::string SocketIoPacket::Encode() const
{
    std::string out(1, char('0' + int(type)));
    // The default namespace is implied by leaving it out; any other needs the comma, which is
    // where Decode stops reading it.
    if (nsp != "/" && !nsp.empty()) {
        out += nsp;
        out += ',';
    }
    if (id) out += std::to_string(*id);
    // Text that is not UTF-8 is replaced, never thrown over.
    if (data) out += data->dump(-1, ' ', false, SioJson::error_handler_t::replace);
    return out;
}

}  // namespace Platform::Net
