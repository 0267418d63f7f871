/*
 * Runs voice chat over two interchangeable provider clients behind one base class. The base
 * supplies deadline timers driven by a frame hook, a growing retry pause and a wrapper that
 * settles a provider answer once; both services build their retry loops on these. Creating a room
 * goes through sign-in and then joining, and joining signs in again, which is quick once a session
 * exists. The first service follows a status value that gates its audio calls and signs a fresh
 * token for each request; the second creates a voice object at sign-in and connects to the server
 * only when a room is joined.
 */
#include "net/voice/VoiceChatServices.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/DataManager.h"
#include "foundation/PrefsKeyManager.h"
#include "platform/net/GameServerCodec.h"
#include "platform/core/Debug.h"
#include "platform/core/UtcClock.h"
#include "platform/core/Loop.h"
#include "platform/core/Random.h"
#include "platform/io/Sha256.h"

namespace EssentialServices::Network {

using Foundation::PrefsKeyManager;
using Platform::Debug;

namespace {

// Turns standard Base64 into the URL alphabet that JWT uses, so "a+b/" becomes "a-b_".
std::string Base64Url(std::string_view bytes)
{
    std::string s = GameServerCodec::EncodeBase64(bytes, false);
    for (char& c : s) {
        if (c == '+') c = '-';
        else if (c == '/') c = '_';
    }
    return s;
}

// HMAC-SHA256 built from the plain hash: hash(outer pad + hash(inner pad + message)). The result
// is 32 raw bytes, not hex, so it needs encoding before it goes into a token.
std::string HmacSha256(const std::string& key, const std::string& message)
{
    // Keys longer than the 64-byte SHA-256 block are hashed first, shorter ones are used as they
    // are, and both are then filled with zero bytes to 64. A 100-byte key thus becomes 32 digest
    // bytes and 32 zeros. The loop below reads k[0] to k[63] and relies on that length.
    std::string k = key.size() > 64 ? [&] {
        auto d = Platform::Sha256::Digest(key);
        return std::string(d.begin(), d.end());
    }()
                                    : key;
    k.resize(64, '\0');
    std::string inner(64, '\0'), outer(64, '\0');
    for (size_t i = 0; i < 64; ++i) {
        inner[i] = char(k[i] ^ 0x36);
        outer[i] = char(k[i] ^ 0x5c);
    }
    auto innerDigest = Platform::Sha256::Digest(inner + message);
    auto outerDigest = Platform::Sha256::Digest(outer + std::string(innerDigest.begin(), innerDigest.end()));
    return std::string(outerDigest.begin(), outerDigest.end());
}

std::string Trim(const std::string& s)
{
    // Whitespace-only input has to be caught here, before b is used in substr. Once b is found, e
    // exists too: for "  ab " b is 2, e is 3 and the length is 2.
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

const char* StatusName(VivoxStatus s)
{
    switch (s) {
    case VivoxStatus::NotAuthenticated: return "NotAuthenticated";
    case VivoxStatus::Authenticated: return "Authenticated";
    case VivoxStatus::ReadyToConfirmAuthentication: return "ReadyToConfirmAuthentication";
    case VivoxStatus::JoinedRoom: return "JoinedRoom";
    }
    return "?";
}

}  // namespace

// Draws a length from minLength up to, but not including, maxLengthExclusive, then that many
// characters from the alphabet.
std::string VoiceChatUtilities::GenerateRandomString(int minLength, int maxLengthExclusive)
{
    static const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    auto& random = Platform::Random::Shared();
    // The max keeps the range from being empty: a call with (5, 3) draws from 5 to 6 exclusive and
    // gives length 5.
    int length = random.Range(minLength, std::max(minLength + 1, maxLengthExclusive));
    std::string out;
    for (int i = 0; i < length; ++i) out += alphabet[size_t(random.Range(0, int(alphabet.size())))];
    return out;
}

// The upper bound is exclusive, so (6, 7) gives exactly six characters, and (2, 4) below gives two
// or three.
std::string VoiceChatUtilities::GenerateRandomRoomIDForVoiceChat() { return GenerateRandomString(6, 7); }
std::string VoiceChatUtilities::GenerateRandomUsernameForVoiceChat() { return GenerateRandomString(2, 4); }

std::string SignVoiceToken(const std::string& secret, const std::string& claimsJson)
{
    // The signature covers the encoded text, not the JSON, so the same signingInput string must be
    // both hashed and sent. Any re-encoding in between would break verification.
    std::string signingInput = Base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + Base64Url(claimsJson);
    return signingInput + "." + Base64Url(HmacSha256(secret, signingInput));
}

// Recomputes the signature over the text before the last dot and compares it with the text after
// it. "h.c.s" splits into "h.c" and "s"; a token without a dot is rejected. The claims are not
// parsed, so the result speaks only for the signature.
bool VerifyVoiceToken(const std::string& secret, const std::string& token)
{
    auto dot = token.rfind('.');
    if (dot == std::string::npos) return false;
    std::string signingInput = token.substr(0, dot);
    return token.substr(dot + 1) == Base64Url(HmacSha256(secret, signingInput));
}

// ---- base ----

VoiceChatServiceBase::VoiceChatServiceBase()
{
    // The guard is weak and watches the lifetime of alive_, not the bool inside it: it expires
    // when the service's members are destroyed. Callbacks that capture this test it before
    // touching the service.
    std::weak_ptr<bool> guard = alive_;
    hook_ = Platform::Loop::Main().AddFrameHook([this, guard] {
        if (!guard.expired()) Tick();
    });
}

// Removing the hook stops Tick, and the timers are destroyed with the object. Retries, time-outs
// and provider answers still pending at that point are dropped without calling back.
VoiceChatServiceBase::~VoiceChatServiceBase()
{
    *alive_ = false;
    Platform::Loop::Main().RemoveFrameHook(hook_);
}

// The deadline is fixed now, and the action runs from a later Tick, never inside this call, even
// for a pause of 0.
void VoiceChatServiceBase::After(double seconds, std::function<void()> action)
{
    timers_.push_back({Platform::Loop::Main().UnscaledTime() + seconds, std::move(action)});
}

// Doubles the pause with each attempt, counted from 1, up to the cap. With the default policy
// attempts 1, 2, 3 and 4 give 0.5, 1, 2 and 4 seconds, and later ones stay at 4. An attempt below
// 1 is treated as 1.
double VoiceChatServiceBase::RetryDelay(int attempt) const
{
    return std::min(retry_.maxDelaySeconds, retry_.firstDelaySeconds * std::pow(2.0, std::max(0, attempt - 1)));
}

// The time-out and the returned function share one settled flag, so whichever comes first answers
// and the other does nothing. A provider success that arrives after the time-out is therefore
// ignored; by then a retry may already be under way. The clock starts when Once is called, so wrap
// the answer right before the request is made.
std::function<void(bool, const std::string&)> VoiceChatServiceBase::Once(std::function<void(bool, const std::string&)> answer)
{
    auto settled = std::make_shared<bool>(false);
    auto shared = std::make_shared<std::function<void(bool, const std::string&)>>(std::move(answer));
    std::weak_ptr<bool> guard = alive_;
    // No guard is needed here: this timer lives in timers_ and cannot outlast the service. The
    // returned function is held by the provider client, so it does need one.
    After(retry_.answerTimeoutSeconds, [settled, shared] {
        if (*settled) return;
        *settled = true;
        (*shared)(false, "the voice provider did not answer in time");
    });
    return [settled, shared, guard](bool ok, const std::string& error) {
        if (guard.expired() || *settled) return;
        *settled = true;
        (*shared)(ok, error);
    };
}

// Moves the due actions out of timers_ before running any of them. Actions often call After, which
// appends to timers_ and would invalidate the iterator if they ran inside the loop. Timers due in
// the same frame run in the order they were added, not by deadline.
void VoiceChatServiceBase::Tick()
{
    if (timers_.empty()) return;
    double now = Platform::Loop::Main().UnscaledTime();
    std::vector<std::function<void()>> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        if (it->at <= now) {
            due.push_back(std::move(it->action));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    std::weak_ptr<bool> guard = alive_;
    for (auto& action : due) {
        // An action may end in a caller's callback that destroys this service. The guard and the
        // due list are locals, so they can still be used then, and the remaining actions are
        // skipped.
        if (guard.expired()) return;
        action();
    }
}

// ---- first provider ----

VivoxClientSettings::VivoxClientSettings(std::string uId, std::string secretKey, std::string server, std::string domain,
                                         std::string issuer, std::string userName, std::chrono::seconds expiration)
    : server(std::move(server)),
      issuer(std::move(issuer)),
      domain(std::move(domain)),
      uId(std::move(uId)),
      userName(std::move(userName)),
      secretKeyExpirationDuration(expiration),
      secretKey_(std::move(secretKey))
{
}

VivoxCoreService::VivoxCoreService(std::shared_ptr<IVivoxClient> c, std::shared_ptr<IMicrophonePermission> p)
    : client(std::move(c)), permission(std::move(p))
{
}

VivoxCoreService::~VivoxCoreService() = default;

// With issuer "iss", user "u7" and domain "dom" this gives "sip:.iss.u7.@dom". It dereferences
// clientSettings, as do ChannelId and Claims, so settings must be present; Authenticate checks
// that before it starts a login.
std::string VivoxCoreService::AccountId() const
{
    return "sip:." + clientSettings->GetIssuer() + "." + clientSettings->GetUserName() + ".@" + clientSettings->GetDomain();
}

std::string VivoxCoreService::ChannelId(const std::string& roomId) const
{
    return "sip:confctl-g-" + clientSettings->GetIssuer() + "." + roomId + "@" + clientSettings->GetDomain();
}

// Builds the claims for one request: action is "login" with the account itself as target, or
// "join" with the channel. exp is in Unix seconds, so a 90-second lifetime at time 1000 gives
// 1090. It is short enough that each attempt must build its own token.
std::string VivoxCoreService::Claims(const std::string& action, const std::string& target) const
{
    // The game's one clock, so that a simulated or sped-up run signs with its own time.
    int64_t exp = Platform::UtcClock::NowUnixSeconds() + clientSettings->GetSecretKeyExpirationDuration().count();
    GsJson claims = {{"iss", clientSettings->GetIssuer()}, {"exp", exp},       {"vxa", action},
                     {"vxi", retryAttemptCounter_},       {"f", AccountId()}, {"t", target}};
    return claims.dump();
}

// Permission and settings are checked on each call, even when already signed in. Depending on the
// status, the answer comes at once, inside this call, or after a login, so callers must have their
// own state in order before calling.
void VivoxCoreService::Authenticate(VoiceDone onSuccess, VoiceFail onFail)
{
    auto fail = [onFail](const std::string& reason) {
        if (onFail) onFail(reason);
    };
    if (!permission || !permission->ConfirmMicrophoneByUser()) {
        Debug::LogWarning("[VivoxCoreService]: Microphone access not granted");
        return fail("microphone access not granted");
    }
    if (!clientSettings) {
        Debug::LogWarning("[VivoxCoreService]: Vivox client settings is empty");
        return fail("no voice settings");
    }
    switch (vivoxStatus) {
    case VivoxStatus::Authenticated:
    case VivoxStatus::JoinedRoom:
        if (onSuccess) onSuccess();
        return;
    // A finished login leaves this status, and the next Authenticate confirms it without
    // contacting the provider. In CreateRoom the first call logs in and the second, made by
    // JoinRoom, lands here. A direct JoinRoom goes from here straight to JoinedRoom.
    case VivoxStatus::ReadyToConfirmAuthentication:
        vivoxStatus = VivoxStatus::Authenticated;
        if (onSuccess) onSuccess();
        return;
    case VivoxStatus::NotAuthenticated:
        // The caller is queued before the loggingIn_ check, so one that arrives during a running
        // login, or during the pause between its retries, is answered with the others.
        loginWaiters_.emplace_back(std::move(onSuccess), std::move(onFail));
        if (loggingIn_) return;  // one login serves every waiting caller
        loggingIn_ = true;
        Debug::Log("User Authenticated");
        TryLogin({}, {}, 1);
        return;
    }
}

// Attempts count from 1. The two callback parameters are unnamed and unused: the callers to answer
// wait in loginWaiters_, which is why retries pass empty ones.
void VivoxCoreService::TryLogin(VoiceDone, VoiceFail, int attempt)
{
    std::string token = SignVoiceToken(clientSettings->GetSecretKey(), Claims("login", AccountId()));
    client->BeginLogin(clientSettings->GetServer(), AccountId(), token, Once([this, attempt](bool ok, const std::string& error) {
        if (ok) {
            Debug::Log("Login Complete");
            // Status and flags are set before the waiters run, because a waiter may call straight
            // back into Authenticate or JoinRoom and must find the login finished.
            vivoxStatus = VivoxStatus::ReadyToConfirmAuthentication;
            loggingIn_ = false;
            retryAttemptCounter_ = 0;
            // The list is moved to a local first: a waiter that signs in again could append to
            // loginWaiters_ while it is being walked. The clear puts the moved-from vector into a
            // known empty state.
            auto waiters = std::move(loginWaiters_);
            loginWaiters_.clear();
            for (auto& [done, fail] : waiters)
                if (done) done();
            return;
        }
        Debug::LogError("Login Failed: " + error);
        vivoxStatus = VivoxStatus::NotAuthenticated;
        // With maxRetries at 3, attempts 1 to 3 schedule another and the failure of attempt 4 is
        // final: four logins with pauses of 0.5, 1 and 2 seconds. loggingIn_ stays true
        // throughout, so no second login starts alongside.
        if (attempt <= retry_.maxRetries) {
            ++retryAttemptCounter_;
            After(RetryDelay(attempt), [this, attempt] { TryLogin({}, {}, attempt + 1); });
            return;
        }
        // Cleared before the failures are reported, so a waiter can start a new login from its
        // callback.
        loggingIn_ = false;
        auto waiters = std::move(loginWaiters_);
        loginWaiters_.clear();
        for (auto& [done, fail] : waiters)
            if (fail) fail("voice login failed: " + error);
    }));
}

// The room id is made up locally and the room is then joined like any other. Each path ends in
// answer, with the id once joined or "" otherwise, and answer also accepts a missing callback.
void VivoxCoreService::CreateRoom(std::function<void(const std::string&)> onCreateRoomComplete)
{
    auto answer = [onCreateRoomComplete](const std::string& id) {
        if (onCreateRoomComplete) onCreateRoomComplete(id);
    };
    if (vivoxStatus == VivoxStatus::JoinedRoom) {
        Debug::LogWarning("[VivoxCoreService]: already in a room; no new room");
        return answer("");
    }
    Authenticate(
        [this, answer] {
            Debug::Log("[VivoxCoreService]: Room is created");
            std::string id = VoiceChatUtilities::GenerateRandomRoomIDForVoiceChat();
            // Reported only once joined: the others must not join a room without the host.
            JoinRoom(id, false, [answer, id] { answer(id); },
                     [answer](const std::string& reason) {
                         Debug::LogError("[VivoxCoreService]: no voice room: " + reason);
                         answer("");
                     });
        },
        [answer](const std::string& reason) {
            Debug::LogError("[VivoxCoreService]: no voice room: " + reason);
            answer("");
        });
}

void VivoxCoreService::JoinRoom(const std::string& roomId, bool joinDeaf, VoiceDone onJoinComplete, VoiceFail onFail)
{
    auto fail = [onFail](const std::string& reason) {
        if (onFail) onFail(reason);
    };
    if (roomId.empty()) {
        Debug::LogWarning("Room id is not set");
        return fail("room id is not set");
    }
    if (vivoxStatus == VivoxStatus::JoinedRoom || joining_) {
        Debug::LogWarning("[VivoxCoreService]: already in or joining a room");
        return fail("already in a voice room");
    }
    // Set before Authenticate, which may answer inside the call, and held through login and
    // retries so that a second join is refused meanwhile. Each way out must clear it: failed
    // sign-in here, success or the last failure in TryJoin. A path that forgot would block later
    // joins.
    joining_ = true;
    Authenticate([this, roomId, joinDeaf, onJoinComplete, onFail] { TryJoin(roomId, joinDeaf, onJoinComplete, onFail, 1); },
                 [this, fail](const std::string& reason) {
                     // Cleared before the caller hears of the failure, so that its callback may
                     // try to join again.
                     joining_ = false;
                     fail(reason);
                 });
}

void VivoxCoreService::TryJoin(const std::string& roomId, bool joinDeaf, VoiceDone onJoinComplete, VoiceFail onFail, int attempt)
{
    Debug::Log("[VivoxCoreService]: User Joining room");
    // Stored for RejoinRoom before the outcome is known, and written again on each retry with the
    // same id. LeaveRoom deletes it.
    PrefsKeyManager::SetString(PrefsKeyManager::VivoxRoomId, roomId);
    std::string channel = ChannelId(roomId);
    std::string token = SignVoiceToken(clientSettings->GetSecretKey(), Claims("join", channel));
    // Asks for audio and no text. The token was signed just above for this attempt, so a retry
    // does not reuse one that may have expired during the pause.
    client->BeginConnect(channel, token, true, false,
                         Once([this, roomId, joinDeaf, onJoinComplete, onFail, attempt, channel](bool ok, const std::string& error) {
                             if (ok) {
                                 Debug::Log("[VivoxCoreService]: Channel Connected");
                                 // Must come before the microphone and deafen calls below: both do
                                 // nothing unless the status is JoinedRoom.
                                 vivoxStatus = VivoxStatus::JoinedRoom;
                                 joining_ = false;
                                 // Kept because LeaveRoom and KillSession need the full channel id
                                 // to disconnect, not the room id.
                                 channel_ = channel;
                                 retryAttemptCounter_ = 0;
                                 if (onJoinComplete) {
                                     // Microphone and output are settled before onJoinComplete
                                     // runs, so a callback that enables talking or hearing has the
                                     // last word.
                                     DeactivateUserTalkAbility();  // everybody enters with the microphone off
                                     if (joinDeaf) {
                                         Deafen();
                                         Debug::Log("Joined Room Deaf");
                                     }
                                     onJoinComplete();
                                 }
                                 return;
                             }
                             Debug::LogError("[VivoxCoreService]: " + error);
                             // Same limit as for login: the first try plus maxRetries more.
                             // joining_ stays true during the pause.
                             if (attempt <= retry_.maxRetries) {
                                 Debug::LogError("Vivox could not connect. Retrying ....");
                                 ++retryAttemptCounter_;
                                 After(RetryDelay(attempt), [this, roomId, joinDeaf, onJoinComplete, onFail, attempt] {
                                     TryJoin(roomId, joinDeaf, onJoinComplete, onFail, attempt + 1);
                                 });
                                 return;
                             }
                             joining_ = false;
                             if (onFail) onFail("voice room not joined: " + error);
                         }));
}

void VivoxCoreService::LeaveRoom()
{
    if (vivoxStatus != VivoxStatus::JoinedRoom) return;
    Debug::Log("[VivoxCoreService]: User left room");
    // Falls back to Authenticated rather than NotAuthenticated: the login outlives the room, so
    // the next join skips it.
    vivoxStatus = VivoxStatus::Authenticated;
    PrefsKeyManager::DeleteKey(PrefsKeyManager::VivoxRoomId);
    client->Disconnect(channel_);
    // Cleared only after Disconnect has been given the id.
    channel_.clear();
}

// Goes back to the room id stored by TryJoin. It passes through JoinRoom and its checks, so it is
// refused while a room is joined or being joined.
void VivoxCoreService::RejoinRoom(VoiceDone onCompoleteRejoin)
{
    std::string stored = PrefsKeyManager::GetString(PrefsKeyManager::VivoxRoomId, "");
    Debug::Log("[VivoxCoreService]: rejoining room " + stored);
    JoinRoom(stored, false, nullptr);
    if (onCompoleteRejoin) onCompoleteRejoin();
}

// Restores the input level and unmutes. Outside a room nothing is sent and talking_, which
// IsTalking reports, stays as it was.
void VivoxCoreService::ActivateUserTalkAbility()
{
    Debug::Log(std::string("is in joined room status ? => ") + StatusName(vivoxStatus));
    if (vivoxStatus != VivoxStatus::JoinedRoom) return;
    Debug::Log("[VivoxCoreService]: User Voice is enabled");
    client->SetInput(0, false);
    talking_ = true;
}

void VivoxCoreService::DeactivateUserTalkAbility()
{
    Debug::Log(std::string("is in joined room status ? => ") + StatusName(vivoxStatus));
    if (vivoxStatus != VivoxStatus::JoinedRoom) return;
    Debug::Log("[VivoxCoreService]: User Voice is disabled");
    // Lowers the input and mutes it as well; ActivateUserTalkAbility reverses both.
    client->SetInput(-50, true);
    talking_ = false;
}

// Deafening is an output volume of -50, the low end of the range AdjustOutputVolume accepts
// without a warning. Outside a room it has no effect and is not remembered for the next join.
void VivoxCoreService::Deafen()
{
    AdjustOutputVolume(-50);
    Debug::Log("citizens are deaf");
}

void VivoxCoreService::Undeafen()
{
    AdjustOutputVolume(1);
    Debug::Log("citizens can hear");
}

void VivoxCoreService::AdjustOutputVolume(int value)
{
    // The range check only logs; the value is passed on as given.
    if (value < -50 || value > 50) Debug::LogWarning("volume out of range");
    if (vivoxStatus != VivoxStatus::JoinedRoom) return;
    Debug::Log("[VivoxCoreService]: Adjusting volume");
    // The false also lifts a mute set by SetMutePlayerLocally, so any volume change makes the
    // output audible again as far as the mute flag goes.
    client->SetOutput(value, false);
    // Recorded only when the value was really sent, so PrevVolume ignores calls made outside a
    // room.
    prevVol = value;
}

void VivoxCoreService::Logout()
{
    client->Logout();
    if (vivoxStatus != VivoxStatus::JoinedRoom) vivoxStatus = VivoxStatus::NotAuthenticated;
}

// Tears down from the inside out: the channel, then the login, then the client itself. Outside a
// room it does nothing.
void VivoxCoreService::KillSession()
{
    if (vivoxStatus != VivoxStatus::JoinedRoom) return;
    client->Disconnect(channel_);
    client->Logout();
    client->Uninitialize();
}

// Mutes the whole output, unlike the base overload with a speaker id, which only notes the choice
// in a map. It goes to the client directly, so prevVol keeps its value. Outside a room nothing is
// sent and the answer is true whatever was asked.
bool VivoxCoreService::SetMutePlayerLocally(bool state)
{
    if (vivoxStatus != VivoxStatus::JoinedRoom) return true;
    client->SetOutput(state ? -50 : 0, state);
    return state;
}

// ---- second provider ----

PhotonVoiceCoreService::PhotonVoiceCoreService(std::function<std::shared_ptr<IPhotonVoiceClient>()> makeClient,
                                               std::shared_ptr<IMicrophonePermission> permission)
    : makeClient_(std::move(makeClient)), permission_(std::move(permission))
{
}

// Signing in here only builds the voice object and settles the address; no connection is made
// until JoinOrCreateRoom. The callback runs inside this call.
void PhotonVoiceCoreService::Authenticate(VoiceDone onSuccess, VoiceFail onFail)
{
    // An existing object is reused with the address chosen when it was built, so new server
    // settings take effect only after KillSession has dropped it.
    if (voice_) {
        Debug::Log("[PhotonService]: Authenticate; voiceObject NOT null");
        if (onSuccess) onSuccess();
        return;
    }
    voice_ = makeClient_ ? makeClient_() : nullptr;
    if (!voice_) {
        Debug::LogError("[PhotonService]: no voice object");
        if (onFail) onFail("no voice object");
        return;
    }
    // Explicit settings win over the data fields. With neither, address_ and port_ keep their
    // earlier values.
    if (serverSettings_) {
        address_ = serverSettings_->address;
        port_ = serverSettings_->port;
    } else if (auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>()) {
        address_ = data->GetFieldOfType<Foundation::DataFields::PhotonVoiceUrl>().value;
        port_ = data->GetFieldOfType<Foundation::DataFields::PhotonVoicePort>().value;
    }
    Debug::Log("[PhotonService]: server: " + address_);
    Debug::Log("[PhotonService]: port: " + std::to_string(port_));
    Debug::Log("[PhotonService]: Authenticate; Registering Connection Callback, voiceObject null");
    if (onSuccess) onSuccess();
}

void PhotonVoiceCoreService::CreateRoom(std::function<void(const std::string&)> onCreateRoomComplete)
{
    auto answer = [onCreateRoomComplete](const std::string& id) {
        if (onCreateRoomComplete) onCreateRoomComplete(id);
    };
    Debug::Log("[PhotonService]: CreateRoom");
    Authenticate(
        [this, answer] {
            Debug::Log("[PhotonService]: Authenticate Done. Trying to Create Room...");
            std::string id = VoiceChatUtilities::GenerateRandomRoomIDForVoiceChat();
            // JoinRoom signs in again, which returns at once because voice_ now exists. The id is
            // reported only after the join succeeds.
            JoinRoom(id, false, [answer, id] { answer(id); }, [answer](const std::string&) { answer(""); });
        },
        [answer](const std::string&) { answer(""); });
}

void PhotonVoiceCoreService::JoinRoom(const std::string& roomId, bool, VoiceDone onJoinComplete, VoiceFail onFail)
{
    Debug::Log("[PhotonService]: JoinRoom");
    Authenticate([this, roomId, onJoinComplete, onFail] { TryJoin(roomId, onJoinComplete, onFail); },
                 [onFail](const std::string& reason) {
                     if (onFail) onFail(reason);
                 });
}

void PhotonVoiceCoreService::TryJoin(const std::string& roomId, VoiceDone onJoinComplete, VoiceFail onFail)
{
    JoinOrCreateRoom(roomId, [this, roomId, onJoinComplete, onFail](bool ok, const std::string& reason) {
        if (ok) {
            Debug::Log("[PhotonService]: Join successfully. (there shouldn't be deafen/undeafen before this guy)");
            // The microphone is muted before onJoinComplete, so a callback may switch it on.
            DeactivateUserTalkAbility();
            retryAttemptCounter_ = 0;
            if (onJoinComplete) onJoinComplete();
            return;
        }
        // Here the shared counter itself is the limit, not an attempt argument. From 0 with
        // maxRetries 3, failures raise it to 1, 2 and 3 with pauses of 0.5, 1 and 2 seconds, and
        // the fourth failure is reported.
        if (retryAttemptCounter_ < retry_.maxRetries) {
            Debug::LogWarning("[PhotonService]: Reattempting to join. | " + reason);
            ++retryAttemptCounter_;
            After(RetryDelay(retryAttemptCounter_), [this, roomId, onJoinComplete, onFail] { TryJoin(roomId, onJoinComplete, onFail); });
            return;
        }
        Debug::LogError("[PhotonService]: voice room not joined: " + reason);
        if (onFail) onFail(reason);
    });
}

// Joins at once when connected, otherwise connects first and joins from the connect answer.
// Failures along the way reach done through joined, so TryJoin sees a single answer.
void PhotonVoiceCoreService::JoinOrCreateRoom(const std::string& roomId, std::function<void(bool, const std::string&)> done)
{
    std::string name = Trim(roomId);
    // voice_ can be null here when a retry fires after KillSession.
    if (name.empty() || !voice_) return done(false, "Room ID null or empty");
    // Wrapped before the connection starts, so connecting and joining share one time limit: with
    // 15 seconds, a connection that takes 10 leaves 5 for the join.
    auto joined = Once([done](bool ok, const std::string& error) {
        if (ok) Debug::Log("[PhotonInterface; IMatchmakingCallbacks]: OnJoinedRoom (we must see only one of this.)");
        else Debug::LogWarning("[PhotonInterface; IMatchmakingCallbacks]: OnJoinRoomFailed ~ " + error);
        done(ok, error);
    });
    if (voice_->IsConnected()) {
        Debug::Log("[PhotonInterface]: Else: Trying To join Room With name: " + name);
        voice_->JoinOrCreateRoom(name, joined);
        return;
    }
    Debug::Log("[PhotonInterface]: Not Connected. Connecting");
    // The client holds this callback while it connects. A shared_ptr in it would make the client
    // own itself and stay alive after KillSession; with the weak one, lock fails once the object
    // is gone and the join is reported as failed.
    std::weak_ptr<IPhotonVoiceClient> weak = voice_;
    auto connected = Once([weak, name, joined](bool ok, const std::string& error) {
        auto voice = weak.lock();
        if (!ok || !voice) return joined(false, ok ? "voice object gone" : error);
        Debug::Log("[PhotonInterface]: OnConnected: Trying To join Room With name: " + name);
        voice->JoinOrCreateRoom(name, joined);
    });
    // A connection that cannot start is reported through connected as well. If the client has
    // already answered by itself, Once drops this second answer.
    if (!voice_->Connect(address_, port_, connected)) {
        connected(false, "Connection To Server Failed");
    }
}

void PhotonVoiceCoreService::LeaveRoom() { Debug::LogError("[PhotonService]: LeaveRoom is not offered by this provider"); }
void PhotonVoiceCoreService::RejoinRoom(VoiceDone) { Debug::LogError("[PhotonService]: RejoinRoom is not offered by this provider"); }
void PhotonVoiceCoreService::GiveAccessToSpeak(bool) { Debug::LogError("[PhotonService]: GiveAccessToSpeak is not offered by this provider"); }
void PhotonVoiceCoreService::AdjustOutputVolume(int) { Debug::LogError("[PhotonService]: AdjustOutputVolume is not offered by this provider"); }
void PhotonVoiceCoreService::Logout() { Debug::LogError("[PhotonService]: Logout is not offered by this provider"); }

void PhotonVoiceCoreService::ActivateUserTalkAbility()
{
    Debug::Log("[PhotonService]: ActivateUserTalkAbility");
    if (!voice_) return;
    // The argument is the muted state, so false opens the microphone. Without a voice object
    // talking_ is left unchanged.
    voice_->PublishMute(false);
    Debug::Log("[PhotonInterface]: Unmuting: ");
    talking_ = true;
}

void PhotonVoiceCoreService::DeactivateUserTalkAbility()
{
    Debug::Log("[PhotonService]: DeactivateUserTalkAbility");
    if (!voice_) return;
    voice_->PublishMute(true);
    Debug::Log("[PhotonInterface]: Muting: ");
    talking_ = false;
}

void PhotonVoiceCoreService::Deafen()
{
    Debug::Log("[PhotonService]: Explicit Deafen");
    // Set even without a voice object, so SpeakersActive reports the last request rather than what
    // the client is playing.
    shouldKeepSpeakerActive_ = false;
    if (voice_) voice_->SetSpeakersPlaying(false);
}

void PhotonVoiceCoreService::Undeafen()
{
    Debug::Log("[PhotonService]: Explicit Undeafen");
    shouldKeepSpeakerActive_ = true;
    if (voice_) voice_->SetSpeakersPlaying(true);
}

// Leaves the room before disconnecting, and drops the object in either case. The next Authenticate
// then builds a new one and reads the server address again.
void PhotonVoiceCoreService::KillSession()
{
    if (!voice_) return;
    if (voice_->IsInRoom()) {
        Debug::Log("[PhotonInterface]: Already In Room");
        voice_->LeaveRoom();
        voice_->Disconnect();
    }
    voice_.reset();
}

// Switches playback for the whole room through Deafen and Undeafen, and returns the state asked
// for.
bool PhotonVoiceCoreService::SetMutePlayerLocally(bool state)
{
    if (state) {
        Debug::Log("go to Deafen");
        Deafen();
        return true;
    }
    Debug::Log("go to Undeafen");
    Undeafen();
    return false;
}

}  // namespace EssentialServices::Network
