/*
 * Turns the JSON payloads of the socket's events into typed records, and ISO date texts into unix
 * seconds. A decoder wraps its payload in a Reader, which remembers the first value of a wrong
 * type; nested objects get a Reader of their own, whose verdict passes outward through Object.
 * Done then hands out the full record, or logs the event's name and returns nullopt. Lists of
 * invitations are the exception: they lose single bad elements and keep the rest. No state is kept
 * between calls.
 */
#include "meta/social/SocialSocketRecords.h"

#include <cctype>
#include <cstdio>
#include <limits>

#include "platform/core/Debug.h"

namespace Features::Social {

namespace {

// Reads members of one object; the first wrong type spoils the whole record.
class Reader {
public:
    // A payload that is not an object, null included, is spoiled from the start.
    explicit Reader(const SioJson& object) : object_(object), ok_(object.is_object()) {}
    bool Ok() const { return ok_; }

    // Null stands for an absent key, a JSON null and any key of a spoiled record, so a caller that
    // must tell these apart asks Ok() as well. The pointer leads into the caller's JSON, which has
    // to outlive it.
    const SioJson* Member(const char* key) const {
        if (!ok_) return nullptr;
        auto it = object_.find(key);
        if (it == object_.end() || it->is_null()) return nullptr;
        return &*it;
    }
    void Text(const char* key, std::string& out) {
        if (const SioJson* m = Member(key)) {
            if (m->is_string()) out = m->get<std::string>();
            else ok_ = false;
        }
    }
    // A text that may come as a number too (ids).
    void Id(const char* key, std::string& out) {
        if (const SioJson* m = Member(key)) {
            // The number 42 becomes "42"; a fraction such as 4.5 spoils the record.
            if (m->is_string()) out = m->get<std::string>();
            else if (m->is_number_integer()) out = std::to_string(m->get<int64_t>());
            else ok_ = false;
        }
    }
    template <class I>
    void Integer(const char* key, I& out) {
        if (const SioJson* m = Member(key)) {
            if (m->is_number_integer()) {
                const int64_t v = m->get<int64_t>();
                // A number out of range spoils the record instead of being cut down: 3000000000
                // fits an int64_t id but not a 32-bit lobby.
                if (v >= int64_t(std::numeric_limits<I>::min()) && v <= int64_t(std::numeric_limits<I>::max())) out = I(v);
                else ok_ = false;
            } else {
                ok_ = false;
            }
        }
    }
    void Boolean(const char* key, bool& out) {
        if (const SioJson* m = Member(key)) {
            if (m->is_boolean()) out = m->get<bool>();
            else ok_ = false;
        }
    }
    template <class F>
    void Object(const char* key, F&& read) {
        // An absent object is no error and leaves its defaults. The callback runs only on a real
        // object, and its false spoils the outer record too.
        if (const SioJson* m = Member(key)) {
            if (!m->is_object() || !read(*m)) ok_ = false;
        }
    }

private:
    const SioJson& object_;
    bool ok_;
};

// The cosmetic profile as the server sends it: each item with an image id.
bool ReadCosmetics(const SioJson& node, CosmeticProfileDataModel& out) {
    Reader r(node);
    r.Text("UserProfileName", out.profileName);
    // {"AvatarData":{"image":{"id":7}}} gives avatarId "7". A wrong type at any depth climbs
    // through rimg, ri and r, so it costs the whole chat message and not just the picture.
    auto item = [&](const char* key, std::string& imageId) {
        r.Object(key, [&](const SioJson& itemNode) {
            Reader ri(itemNode);
            ri.Object("image", [&](const SioJson& image) {
                Reader rimg(image);
                rimg.Id("id", imageId);
                return rimg.Ok();
            });
            return ri.Ok();
        });
    };
    item("AvatarData", out.avatarId);
    item("FrameData", out.frameId);
    item("UserNamePlaqueData", out.namePlaqueId);
    return r.Ok();
}

bool ReadChatUser(const SioJson& node, ChatUser& out) {
    Reader r(node);
    r.Integer("id", out.id);
    r.Text("profile_name", out.profile_name);
    r.Object("CosmeticProfileDataModel", [&](const SioJson& c) { return ReadCosmetics(c, out.cosmeticProfile); });
    return r.Ok();
}

template <class T>
std::optional<T> Done(const Reader& r, T value, const char* what) {
    if (r.Ok()) return value;
    Platform::Debug::LogWarning(std::string("[SocketIOManager]: dropped an unreadable \"") + what + "\" payload");
    return std::nullopt;
}

}  // namespace

std::string CustomError::ToString() const {
    return "[CustomError " + message + ", " + std::to_string(data.code) + ", " + data.content + "]";
}

std::optional<GetChatResponse> DecodeGetChat(const SioJson& payload) {
    GetChatResponse out;
    Reader r(payload);
    r.Text("message", out.message);
    r.Object("sender", [&](const SioJson& s) { return ReadChatUser(s, out.sender); });
    r.Id("id", out.id);
    r.Text("date", out.date);
    return Done(r, std::move(out), "get_chat");
}

std::optional<ChatResponse> DecodeChat(const SioJson& payload) {
    ChatResponse out;
    Reader r(payload);
    r.Id("id", out.id);
    r.Id("recipient", out.recipient);
    r.Text("message", out.message);
    r.Text("date", out.date);
    r.Text("client_id", out.client_id);
    return Done(r, std::move(out), "chat");
}

std::optional<FriendlyMatchInvitedResponse> DecodeFriendlyMatchInvited(const SioJson& payload) {
    Reader outer(payload);
    const SioJson* invitation = outer.Member("invitation");
    // An absent or null "invitation" returns without a log line; only a payload that is no object
    // is logged.
    if (!invitation) {
        if (!outer.Ok()) Platform::Debug::LogWarning("[SocketIOManager]: dropped an unreadable \"friendly_match_invited\" payload");
        return std::nullopt;
    }
    FriendlyMatchInvitedResponse out;
    Reader r(*invitation);
    r.Object("owner", [&](const SioJson& o) { return ReadChatUser(o, out.owner); });
    r.Integer("lobby", out.lobby);
    r.Integer("id", out.id);
    r.Text("name", out.name);
    r.Boolean("is_shared", out.is_shared);
    return Done(r, std::move(out), "friendly_match_invited");
}

std::optional<SocialSocketmessageResponse> DecodeSocialSocketMessage(const SioJson& payload) {
    SocialSocketmessageResponse out;
    Reader r(payload);
    r.Text("message", out.message);
    r.Object("sender", [&](const SioJson& s) { return ReadChatUser(s, out.sender); });
    return Done(r, std::move(out), "friend_request");
}

std::optional<CustomError> DecodeCustomError(const SioJson& error) {
    CustomError out;
    // A bare text is a complete error: code stays 0 and content stays empty.
    if (error.is_string()) {
        out.message = error.get<std::string>();
        return out;
    }
    Reader r(error);
    r.Text("message", out.message);
    r.Object("data", [&](const SioJson& d) {
        Reader rd(d);
        rd.Integer("code", out.data.code);
        rd.Text("content", out.data.content);
        return rd.Ok();
    });
    return Done(r, std::move(out), "connect_error");
}

std::optional<ConnectedResponse> DecodeConnected(const SioJson& payload) {
    ConnectedResponse out;
    Reader r(payload);
    r.Integer("data", out.data);
    return Done(r, out, "connected");
}

std::optional<InvitationsResponse> DecodeInvitations(const SioJson& payload) {
    Reader r(payload);
    const SioJson* list = r.Member("invitations");
    if (!r.Ok() || (list && !list->is_array())) {
        Platform::Debug::LogWarning("[SocketIOManager]: dropped an unreadable \"invitations\" payload");
        return std::nullopt;
    }
    InvitationsResponse out;
    // No list is an empty answer, not a failure.
    if (!list) return out;
    for (const auto& element : *list) {
        FriendlyMatch::Invitation invitation;
        if (!invitation.FromJson(element)) {
            Platform::Debug::LogWarning("[SocketIOManager]: dropped an unreadable invitation");
            continue;
        }
        out.invitations.push_back(std::move(invitation));
    }
    return out;
}

std::optional<int64_t> ParseIsoDateTime(const std::string& text) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    int used = 0;
    // The %n is reached only after all six numbers have matched, and it must show 19 characters,
    // so a date with short fields such as "2027-1-1" is refused.
    if (text.size() < 19 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 || used != 19)
        return std::nullopt;
    // Second 60 is let through for leap seconds and counts as the first second of the next minute.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
    size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    }
    int64_t offset = 0;
    // A text with no zone at all also keeps offset 0, that is, it counts as UTC.
    if (at < text.size() && (text[at] == 'Z' || text[at] == 'z')) {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        int oh = 0, om = 0, n = 0;
        const char* rest = text.c_str() + at + 1;
        if (std::sscanf(rest, "%2d:%2d%n", &oh, &om, &n) != 2 || n != 5 || oh > 23 || om > 59) return std::nullopt;
        // "+03:30" gives 3 * 3600 + 30 * 60 = 12600, which is subtracted at the end, so 10:00
        // there is 06:30 UTC.
        offset = (text[at] == '-' ? -1 : 1) * (oh * 3600 + om * 60);
        at += 6;
    }
    if (at != text.size()) return std::nullopt;
    // Days from the civil date (proleptic Gregorian).
    const int yy = y - (mo <= 2);
    // The year starts in March here, which puts the leap day last: January 2027 belongs to yy
    // 2026. The -399 makes negative years round down.
    const int era = (yy >= 0 ? yy : yy - 399) / 400;
    const unsigned yoe = unsigned(yy - era * 400);
    const unsigned doy = unsigned((153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1);
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 era is 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 =
    // 0.
    const int64_t days = int64_t(era) * 146097 + int64_t(doe) - 719468;
    return days * 86400 + h * 3600 + mi * 60 + s - offset;
}

}  // namespace Features::Social
