/*
 * Turns the chat's records into JSON and back. A received object goes through ChatMessage::Decode,
 * which has ParseIsoUtc read the date and yields either a whole message or nothing. Outgoing
 * parameters become objects through the to_json overloads, and ChatMatchUuid derives the room id
 * that joins, sent messages and received ones share. The activation model is written and read
 * under two keys of its own.
 */
#include "net/chat/ChatModels.h"

#include <cstdio>

namespace EssentialServices::Network::Chat {

void ChatActivationModel::ToJson(BoardGame::Logic::Json& out) const
{
    Foundation::JsonSerializer::Write(out, "IsActive", IsActive);
    Foundation::JsonSerializer::Write(out, "ID", ID);
}

bool ChatActivationModel::FromJson(const BoardGame::Logic::Json& in)
{
    // Reading into locals first means that a failed read returns false with IsActive and ID left
    // as they were.
    bool active = false;
    std::string id;
    if (!Foundation::JsonSerializer::Read(in, "IsActive", active) || !Foundation::JsonSerializer::ReadOptional(in, "ID", id))
        return false;
    IsActive = active;
    ID = std::move(id);
    return true;
}

std::optional<std::chrono::system_clock::time_point> ParseIsoUtc(const std::string& text)
{
    int y, mo, d, h, mi, s, consumed = 0;
    // "%2d" also takes a single digit, so %n must report exactly 19: "2026-1-02T04:30:00Z" is long
    // enough but stops at 18 and is refused.
    if (text.size() < 19 || std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) != 6 ||
        consumed != 19)
        return std::nullopt;
    // Second 60 is let through for leap seconds; the sum below carries it into the next minute.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return std::nullopt;
    size_t i = 19;
    int64_t micros = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        int digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            // Digits past the sixth are skipped, not rounded. Shorter fractions are scaled up
            // below: ".123" gives 123, then three more factors of ten make 123000 microseconds.
            if (digits < 6) micros = micros * 10 + (text[i] - '0');
            ++digits;
            ++i;
        }
        if (digits == 0) return std::nullopt;
        for (int k = digits; k < 6; ++k) micros *= 10;
    }
    int offsetMinutes = 0;
    if (i < text.size() && (text[i] == 'Z' || text[i] == 'z')) {
        ++i;
    } else if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        int oh, om;
        if (text.size() != i + 6 || std::sscanf(text.c_str() + i + 1, "%2d:%2d", &oh, &om) != 2 || oh > 23 || om > 59)
            return std::nullopt;
        offsetMinutes = (text[i] == '-' ? -1 : 1) * (oh * 60 + om);
        i += 6;
    }
    if (i != text.size()) return std::nullopt;
    using namespace std::chrono;
    year_month_day ymd{year(y), month(unsigned(mo)), day(unsigned(d))};
    // Day 31 passed the range check for any month, so 30 February is caught only here.
    if (!ymd.ok()) return std::nullopt;
    // The offset is subtracted to reach UTC: 04:30 at "+03:30" is 210 minutes ahead and becomes
    // 01:00. Without a suffix the time counts as UTC.
    auto t = sys_days(ymd) + hours(h) + minutes(mi) + seconds(s) + microseconds(micros) - minutes(offsetMinutes);
    return time_point_cast<system_clock::duration>(t);
}

std::optional<ChatMessage> ChatMessage::Decode(const SioJson& json)
{
    if (!json.is_object()) return std::nullopt;
    auto str = [&](const SioJson& o, const char* key, std::string& out) {
        auto it = o.find(key);
        if (it == o.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    ChatMessage m;
    std::string date;
    if (!str(json, "id", m.id) || !str(json, "message", m.message) || !str(json, "date", date) || !str(json, "match", m.match))
        return std::nullopt;
    auto when = ParseIsoUtc(date);
    if (!when) return std::nullopt;
    m.date = *when;
    auto sender = json.find("sender");
    if (sender == json.end() || !sender->is_object() || !str(*sender, "profile_name", m.sender.profile_name)) return std::nullopt;
    auto id = sender->find("id");
    if (id == sender->end() || !id->is_number_integer()) return std::nullopt;
    m.sender.id = id->get<int64_t>();
    // The avatar is the one optional part: if it is missing or has the wrong type, current stays
    // empty and the message is kept.
    if (auto avatar = sender->find("avatar"); avatar != sender->end() && avatar->is_object()) {
        if (!str(*avatar, "current", m.sender.avatar.current)) m.sender.avatar.current.clear();
    }
    return m;
}

void to_json(SioJson& j, const JoinChatSocketEmitterParam& p) { j = SioJson{{"match_uuid", p.match_uuid}}; }

void to_json(SioJson& j, const ChatMassageSocketEmitterParam& p)
{
    j = SioJson{{"match_uuid", p.match_uuid}, {"message", p.message}};
}

std::string ChatMatchUuid(const std::string& matchId)
{
    auto cut = matchId.find(".nakama");
    return cut == std::string::npos ? matchId : matchId.substr(0, cut);
}

}  // namespace EssentialServices::Network::Chat
