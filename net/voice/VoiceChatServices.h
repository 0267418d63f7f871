#pragma once
// Voice chat: the service the match uses (the match's interface plus the full set of
// operations) and its two implementations, each over the client of a hosted voice provider.
// The providers' SDKs are not on this machine: each implementation talks to a provider
// client interface, served here by a local stand-in that records what it was asked and
// answers as it is told. No audio is carried.
//
// Unlike a bare provider SDK loop, every request ends in exactly one callback: sign-in, join
// and room creation are retried a limited number of times with a growing pause (counted per
// service), and then fail; without microphone permission they fail at once; CreateRoom
// answers "" on failure so that the host's set-up goes on without a voice room.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "match/engine/IVoiceChatService.h"

namespace EssentialServices::Network {

struct VoiceChatUtilities {
    static std::string GenerateRandomRoomIDForVoiceChat();
    static std::string GenerateRandomUsernameForVoiceChat();
    static std::string GenerateRandomString(int minLength, int maxLengthExclusive);
};

// The platform's microphone permission ("android.permission.RECORD_AUDIO" on the phone).
class IMicrophonePermission {
public:
    virtual ~IMicrophonePermission() = default;
    virtual bool HasUserGrantedMicPermission() = 0;
    // Asks when not granted; the answer is the check made right after asking.
    virtual bool ConfirmMicrophoneByUser() = 0;
};

struct VoiceRetryPolicy {
    int maxRetries = 3;
    double firstDelaySeconds = 0.5;
    double maxDelaySeconds = 4.0;
    double answerTimeoutSeconds = 15.0;  // a provider that never answers counts as a failure
};

using VoiceDone = std::function<void()>;
using VoiceFail = std::function<void(const std::string& reason)>;

// The voice service of a match, slot by slot (the match's interface adds its own calls).
class VoiceChatServiceBase : public IVoiceChatService, public Foundation::IService {
public:
    // 0..13
    virtual void JoinRoom(const std::string& roomId, bool joinDeaf, VoiceDone onJoinComplete, VoiceFail onFail = {}) = 0;
    void CreateRoom(std::function<void(const std::string& roomId)> onCreateRoomComplete) override = 0;
    virtual void Authenticate(VoiceDone onAuthSuccessfully, VoiceFail onFail = {}) = 0;
    virtual void LeaveRoom() = 0;
    virtual void RejoinRoom(VoiceDone onCompoleteRejoin) = 0;
    virtual void GiveAccessToSpeak(bool state) = 0;
    void ActivateUserTalkAbility() override = 0;
    void Deafen() override = 0;
    void Undeafen() override = 0;
    void DeactivateUserTalkAbility() override = 0;
    virtual void AdjustOutputVolume(int value) = 0;
    virtual void Logout() = 0;
    virtual void KillSession() = 0;
    virtual bool SetMutePlayerLocally(bool state) = 0;

    // The match's calls.
    void JoinVoiceRoom(const std::string& roomId, bool deaf) override { JoinRoom(roomId, deaf, [] {}); }
    bool IsTalking() const override { return talking_; }
    void SetMutePlayerLocally(int speakerId, bool mute) override { mutedSpeakers_[speakerId] = mute; }
    bool IsPlayerMutedLocally(int speakerId) const override
    {
        auto it = mutedSpeakers_.find(speakerId);
        return it != mutedSpeakers_.end() && it->second;
    }

    void SetRetryPolicy(const VoiceRetryPolicy& p) { retry_ = p; }
    int RetryCount() const { return retryAttemptCounter_; }

protected:
    VoiceChatServiceBase();
    ~VoiceChatServiceBase() override;
    // Runs action after the pause for the next retry.
    void After(double seconds, std::function<void()> action);
    double RetryDelay(int attempt) const;
    // Wraps a provider answer so that it runs once, or as a failure when the time-out passes first.
    std::function<void(bool, const std::string&)> Once(std::function<void(bool, const std::string&)> answer);

    VoiceRetryPolicy retry_;
    int retryAttemptCounter_ = 0;  // per service, back to 0 after a success
    bool talking_ = false;
    std::map<int, bool> mutedSpeakers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

private:
    void Tick();
    struct Timer {
        double at;
        std::function<void()> action;
    };
    std::vector<Timer> timers_;
    int hook_ = -1;
};

// ---- first provider: login session, channel session, input and output devices ----

struct VivoxClientSettings {
    std::string server, issuer, domain, uId, userName;
    std::chrono::seconds secretKeyExpirationDuration{90};

    VivoxClientSettings() = default;
    VivoxClientSettings(std::string uId, std::string secretKey, std::string server, std::string domain, std::string issuer,
                        std::string userName, std::chrono::seconds expiration);
    const std::string& GetServer() const { return server; }
    const std::string& GetIssuer() const { return issuer; }
    const std::string& GetDomain() const { return domain; }
    const std::string& GetUId() const { return uId; }
    const std::string& GetUserName() const { return userName; }
    std::chrono::seconds GetSecretKeyExpirationDuration() const { return secretKeyExpirationDuration; }
    // The signing secret arrives from the server and lives in memory only: never stored or logged.
    const std::string& GetSecretKey() const { return secretKey_; }

private:
    std::string secretKey_;
};

// What the first provider's client offers; answers arrive on the main thread.
class IVivoxClient {
public:
    virtual ~IVivoxClient() = default;
    virtual void BeginLogin(const std::string& server, const std::string& accountId, const std::string& token,
                            std::function<void(bool ok, const std::string& error)> done) = 0;
    virtual void Logout() = 0;
    virtual void BeginConnect(const std::string& channelId, const std::string& token, bool audio, bool text,
                              std::function<void(bool ok, const std::string& error)> done) = 0;
    virtual void Disconnect(const std::string& channelId) = 0;
    virtual void SetInput(int volumeAdjustment, bool muted) = 0;
    virtual void SetOutput(int volumeAdjustment, bool muted) = 0;
    virtual void Uninitialize() = 0;
};

enum class VivoxStatus { NotAuthenticated = 0, Authenticated = 1, ReadyToConfirmAuthentication = 2, JoinedRoom = 3 };

// A signed token for the provider: base64url(header).base64url(claims).base64url(HMAC-SHA256).
std::string SignVoiceToken(const std::string& secret, const std::string& claimsJson);
bool VerifyVoiceToken(const std::string& secret, const std::string& token);

class VivoxCoreService : public VoiceChatServiceBase {
public:
    VivoxCoreService(std::shared_ptr<IVivoxClient> client, std::shared_ptr<IMicrophonePermission> permission);
    ~VivoxCoreService() override;

    void SetClientSettings(std::optional<VivoxClientSettings> settings) { clientSettings = std::move(settings); }

    void JoinRoom(const std::string& roomId, bool joinDeaf, VoiceDone onJoinComplete, VoiceFail onFail = {}) override;
    void CreateRoom(std::function<void(const std::string& roomId)> onCreateRoomComplete) override;
    void Authenticate(VoiceDone onAuthSuccessfully, VoiceFail onFail = {}) override;
    void LeaveRoom() override;
    void RejoinRoom(VoiceDone onCompoleteRejoin) override;
    void GiveAccessToSpeak(bool) override {}
    void ActivateUserTalkAbility() override;
    void Deafen() override;
    void Undeafen() override;
    void DeactivateUserTalkAbility() override;
    void AdjustOutputVolume(int value) override;
    void Logout() override;
    void KillSession() override;
    bool SetMutePlayerLocally(bool state) override;
    using VoiceChatServiceBase::SetMutePlayerLocally;

    VivoxStatus GetStatus() const { return vivoxStatus; }
    int PrevVolume() const { return prevVol; }

private:
    void TryLogin(VoiceDone onSuccess, VoiceFail onFail, int attempt);
    void TryJoin(const std::string& roomId, bool joinDeaf, VoiceDone onJoinComplete, VoiceFail onFail, int attempt);
    std::string AccountId() const;
    std::string ChannelId(const std::string& roomId) const;
    std::string Claims(const std::string& action, const std::string& target) const;

    VivoxStatus vivoxStatus = VivoxStatus::NotAuthenticated;
    std::shared_ptr<IVivoxClient> client;
    std::shared_ptr<IMicrophonePermission> permission;
    std::optional<VivoxClientSettings> clientSettings;
    std::string channel_;
    int prevVol = 0;
    bool loggingIn_ = false;
    bool joining_ = false;
    std::vector<std::pair<VoiceDone, VoiceFail>> loginWaiters_;
};

// ---- second provider: a voice client that connects to a server and joins named rooms ----

class IPhotonVoiceClient {
public:
    virtual ~IPhotonVoiceClient() = default;
    virtual bool IsConnected() const = 0;
    virtual bool IsInRoom() const = 0;
    // false when connecting cannot start.
    virtual bool Connect(const std::string& address, int port, std::function<void(bool ok, const std::string& error)> done) = 0;
    virtual void JoinOrCreateRoom(const std::string& name, std::function<void(bool ok, const std::string& error)> done) = 0;
    virtual void LeaveRoom() = 0;
    virtual void Disconnect() = 0;
    virtual void PublishMute(bool muted) = 0;
    virtual void SetSpeakersPlaying(bool playing) = 0;
};

// Where the second provider's voice server is.
struct PhotonServerSettings {
    std::string address;
    int port = 0;
};

class PhotonVoiceCoreService : public VoiceChatServiceBase {
public:
    // makeClient builds the voice object (the first sign-in); it connects to the server
    // settings, or without them to the PhotonVoiceUrl and PhotonVoicePort data fields.
    PhotonVoiceCoreService(std::function<std::shared_ptr<IPhotonVoiceClient>()> makeClient,
                           std::shared_ptr<IMicrophonePermission> permission);

    void JoinRoom(const std::string& roomId, bool joinDeaf, VoiceDone onJoinComplete, VoiceFail onFail = {}) override;
    void CreateRoom(std::function<void(const std::string& roomId)> onCreateRoomComplete) override;
    void Authenticate(VoiceDone onAuthSuccessfully, VoiceFail onFail = {}) override;
    // Not offered by this provider: a logged error, nothing else (the match never calls them here).
    void LeaveRoom() override;
    void RejoinRoom(VoiceDone onCompoleteRejoin) override;
    void GiveAccessToSpeak(bool state) override;
    void AdjustOutputVolume(int value) override;
    void Logout() override;
    void ActivateUserTalkAbility() override;
    void Deafen() override;
    void Undeafen() override;
    void DeactivateUserTalkAbility() override;
    void KillSession() override;
    bool SetMutePlayerLocally(bool state) override;
    using VoiceChatServiceBase::SetMutePlayerLocally;

    void SetServerSettings(PhotonServerSettings settings) { serverSettings_ = std::move(settings); }
    bool HasVoiceObject() const { return voice_ != nullptr; }
    bool SpeakersActive() const { return shouldKeepSpeakerActive_; }

private:
    void TryJoin(const std::string& roomId, VoiceDone onJoinComplete, VoiceFail onFail);
    void JoinOrCreateRoom(const std::string& roomId, std::function<void(bool, const std::string&)> done);

    std::function<std::shared_ptr<IPhotonVoiceClient>()> makeClient_;
    std::shared_ptr<IMicrophonePermission> permission_;
    std::shared_ptr<IPhotonVoiceClient> voice_;
    std::optional<PhotonServerSettings> serverSettings_;
    std::string address_;
    int port_ = 0;
    bool shouldKeepSpeakerActive_ = true;
};

}  // namespace EssentialServices::Network
