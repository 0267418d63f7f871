/*
 * Turns main-server replies into records and hands them to Succeed. The CanJoinResponseData
 * constructor walks the "servers" list and sets canJoin only when the whole list was readable;
 * otherwise it looks for a block notice and keeps its deadline. The readers below report bad data
 * by throwing std::runtime_error, which that constructor turns into the refusal text.
 * CacheServerSettings is a separate step that copies a finished record into the DataManager
 * fields.
 */
#include "meta/matchmaking/MatchJoinRequests.h"

#include <set>
#include <stdexcept>

#include "foundation/DataManager.h"
#include "foundation/Utility.h"
#include "platform/core/Debug.h"

namespace Features::LayerThree::MatchJoinFlow {

namespace Fields = Foundation::DataFields;
using Foundation::JsonSerializer;

namespace {

// The result points into j and holds only while j lives unchanged. A key holding JSON null gives a
// non-null pointer, so callers test for that themselves.
const Json* Member(const Json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// The "config" of the element named `name` in an entry's "config" list, or null.
const Json* NamedConfig(const Json& entry, const char* name) {
    const Json* list = Member(entry, "config");
    if (!list) return nullptr;
    if (!list->is_array()) throw std::runtime_error("config is not a list");
    for (const auto& c : *list) {
        const Json* n = Member(c, "name");
        if (n && n->is_string() && *n == name) {
            // A missing body gives null and the caller's defaults stay; a body of JSON null is
            // present but no object, so it throws.
            const Json* body = Member(c, "config");
            if (body && !body->is_object()) throw std::runtime_error(std::string(name) + " is not an object");
            return body;
        }
    }
    return nullptr;
}

// A null object, a missing key and a JSON null all leave `out` as it was, so defaults such as "~"
// survive.
template <class T>
void Read(const Json* object, const char* key, T& out) {
    if (!object) return;
    const Json* v = Member(*object, key);
    if (!v || v->is_null()) return;
    if (!JsonSerializer::FromJson(*v, out)) throw std::runtime_error(std::string(key) + " has the wrong type");
}

// Checks the range in 64 bits before narrowing to int: 65535 passes, 65536 throws. An absent or
// null port gives 0, but a written 0 throws.
int ReadPort(const Json* object, const char* key) {
    int64_t port = 0;
    if (!object || !Member(*object, key) || Member(*object, key)->is_null()) return 0;
    if (!JsonSerializer::FromJson(*Member(*object, key), port) || port < 1 || port > 65535)
        throw std::runtime_error(std::string(key) + " is not a port");
    return static_cast<int>(port);
}

// Entries of an unknown kind are skipped. When a kind repeats, later values overwrite earlier
// ones; a later nakama2 entry without a port also sets nakamaPort back to 0, because ReadPort's
// result is assigned regardless.
void WalkServers(const Json& servers, CanJoinResponseData& out) {
    if (!servers.is_array()) throw std::runtime_error("servers is not a list");
    for (const auto& entry : servers) {
        if (!entry.is_object()) throw std::runtime_error("a server entry is not an object");
        std::string kind;
        if (const Json* type = Member(entry, "type")) Read(type, "name", kind);
        if (kind == "nakama2") {
            Read(&entry, "ip", out.nakamaIP);
            out.nakamaPort = ReadPort(&entry, "port");
            const Json* key = NamedConfig(entry, "nakama2_client_key");
            Read(key, "key", out.nakamaServerKey);
            Read(key, "scheme", out.scheme);
        } else if (kind == "vivox") {
            const Json* creds = NamedConfig(entry, "vivox_creds");
            Read(creds, "active", out.vivoxActive);
            Read(creds, "domain", out.vivoxDomain);
            Read(creds, "issuer", out.vivoxIssuer);
            Read(creds, "server", out.vivoxServerURI);
            Read(creds, "secret_key", out.vivoxSecretKey);
        } else if (kind == "photon_voice") {
            const Json* creds = NamedConfig(entry, "photon_voice_creds");
            Read(creds, "active", out.photonVoiceActive);
            Read(creds, "url", out.photonVoiceUrl);
            out.photonVoicePort = ReadPort(creds, "port");
        }
    }
}

void StoreUnBlockTime(const Json& reply, CanJoinResponseData& out) {
    const Json* code = Member(reply, "code");
    if (!code || *code != "you_are_blocked") return;
    const Json* info = Member(reply, "block_info");
    const Json* time = info ? Member(*info, "un_block_time") : nullptr;
    int64_t deadline = 0;
    // The time must be readable and representable before the record or the data field is touched,
    // so a bad one leaves deadline at 0.
    if (!time || !JsonSerializer::FromJson(*time, deadline) || !Foundation::Utility::IsRepresentableUnixTime(deadline)) {
        Platform::Debug::LogError("[MatchJoinFlow]: a block without a readable un_block_time");
        return;
    }
    out.deadline = deadline;
    if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>())
        data->SetValueForFieldOfType<Fields::UnBlockTime>(deadline);
}

}  // namespace

CanJoinResponseData::CanJoinResponseData(const Json& reply) {
    if (const Json* servers = Member(reply, "servers")) {
        // Fills a separate record, so a good nakama2 entry followed by a bad photon_voice port
        // leaves no half-read settings in this one.
        CanJoinResponseData read;
        try {
            WalkServers(*servers, read);
            *this = std::move(read);
            // Must follow the move, which copies the local record's false over canJoin. An empty
            // list gets here too, with the settings at their defaults.
            canJoin = true;
            return;
        } catch (const std::exception& e) {
            refusal = e.what();
            Platform::Debug::LogError(std::string("[MatchJoinFlow]: refused a server list: ") + e.what());
        }
    }
    StoreUnBlockTime(reply, *this);
    canJoin = false;
}

CanJoinResponseData CanJoinResponseData::FromText(const std::string& text) {
    auto parsed = JsonSerializer::Parse(text);
    if (!parsed || !parsed.value->is_object()) return {};
    return CanJoinResponseData(*parsed.value);
}

CanRejoinResponseData::CanRejoinResponseData(const Json& reply) : CanJoinResponseData(reply) {
    Platform::Debug::Log("can rejoin response " + JsonSerializer::Dump(MaskSecrets(reply)));
}

// Key names match exactly, including case, and a matching value is replaced whole, even an object:
// {"secret_key":"abc","domain":"d"} becomes {"secret_key":"***","domain":"d"}. The reply itself is
// not changed.
Json MaskSecrets(const Json& reply) {
    static const std::set<std::string> secret{"key", "secret_key", "secret", "password", "token",
                                              "access", "refresh", "jwt", "credentials", "nakama2_client_key"};
    Json out = reply;
    if (out.is_object()) {
        for (auto& [k, v] : out.items()) v = secret.count(k) ? Json("***") : MaskSecrets(v);
    } else if (out.is_array()) {
        for (auto& v : out) v = MaskSecrets(v);
    }
    return out;
}

// Does not look at canJoin: a default record overwrites the stored settings with empty strings,
// zeros and "~".
void CacheServerSettings(const CanJoinResponseData& r) {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    if (!data) return;
    data->SetValueForFieldOfType<Fields::NakamaIP>(r.nakamaIP);
    data->SetValueForFieldOfType<Fields::NakamaPort>(r.nakamaPort);
    data->SetValueForFieldOfType<Fields::NakamaScheme>(r.scheme);
    data->SetValueForFieldOfType<Fields::NakamaServerKey>(r.nakamaServerKey);
    data->SetValueForFieldOfType<Fields::VivoxServerURI>(r.vivoxServerURI);
    data->SetValueForFieldOfType<Fields::VivoxIssuer>(r.vivoxIssuer);
    data->SetValueForFieldOfType<Fields::VivoxDomain>(r.vivoxDomain);
    data->SetValueForFieldOfType<Fields::VivoxSecretKey>(r.vivoxSecretKey);
    data->SetValueForFieldOfType<Fields::VivoxActive>(r.vivoxActive);
    data->SetValueForFieldOfType<Fields::PhotonVoiceActive>(r.photonVoiceActive);
    data->SetValueForFieldOfType<Fields::PhotonVoiceUrl>(r.photonVoiceUrl);
    data->SetValueForFieldOfType<Fields::PhotonVoicePort>(r.photonVoicePort);
}

std::string CleanMatchId(std::string rawId) {
    static const std::string suffix = ".nakama-node-1";
    // Searches from the start after each removal, since an erase can join two halves into a new
    // match: "a.nakama-node.nakama-node-1-1" becomes "a.nakama-node-1", then "a".
    for (auto p = rawId.find(suffix); p != std::string::npos; p = rawId.find(suffix)) rawId.erase(p, suffix.size());
    return rawId;
}

void GetMatchTypesRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    Succeed(GetMatchTypesResponseData(response.ToJson()));
}

// A refusal also arrives through Succeed, so callers must read canJoin to tell a yes from a no.
void CanJoinRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    Succeed(CanJoinResponseData(response.ToJson()));
}

void CanRejoinRequest::ManageSucceedResponse(const Foundation::JsonNode& response) {
    Succeed(CanRejoinResponseData(response.ToJson()));
}

}  // namespace Features::LayerThree::MatchJoinFlow
