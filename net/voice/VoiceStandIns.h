/*
 * Plays the part of two voice clients and a permission prompt without any network or device.
 * Login, connect and join requests are noted in calls, take an answer from a StandInScript and
 * pass their callback to AnswerLater, which posts it to the main loop. A caller therefore never
 * gets its answer inside the request itself, and a test must let the loop run before it looks at
 * the outcome. A good answer sets connected or inRoom when it is delivered, not when it is
 * requested.
 */
#pragma once
// Local stand-ins of the voice providers' clients and of the microphone permission: they
// record what they were asked and answer as they are told (a test, or local play where
// every request succeeds). Answers arrive on the main loop, as a provider's would.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/voice/VoiceChatServices.h"
#include "platform/core/Loop.h"

namespace EssentialServices::Network {

enum class StandInAnswer { Succeed, Fail, Never };

// Scripted answers, first in first out; an empty script succeeds.
class StandInScript {
public:
    // Push(Fail, 2) makes the next two calls of Next fail and the third succeed again; a times of
    // zero or less adds nothing.
    void Push(StandInAnswer a, int times = 1)
    {
        for (int i = 0; i < times; ++i) answers_.push_back(a);
    }
    StandInAnswer Next()
    {
        if (answers_.empty()) return StandInAnswer::Succeed;
        auto a = answers_.front();
        answers_.pop_front();
        return a;
    }

private:
    std::deque<StandInAnswer> answers_;
};

// With what as "login", Succeed calls done(true, "") and Fail calls done(false, "login refused").
// Never drops the callback, so the caller is left waiting as with a provider that stays silent.
inline void AnswerLater(StandInAnswer a, std::function<void(bool, const std::string&)> done, const std::string& what)
{
    if (a == StandInAnswer::Never || !done) return;
    Platform::Loop::Main().Post([a, done, what] { done(a == StandInAnswer::Succeed, a == StandInAnswer::Succeed ? "" : what + " refused"); });
}

class StandInMicrophonePermission : public IMicrophonePermission {
public:
    bool granted = true;
    bool grantWhenAsked = false;
    int asked = 0;
    bool HasUserGrantedMicPermission() override { return granted; }
    // The count in asked grows only while the permission is missing. With granted false and
    // grantWhenAsked true, the first call returns true with asked at 1, and a second returns true
    // without counting again.
    bool ConfirmMicrophoneByUser() override
    {
        if (granted) return true;
        ++asked;
        granted = grantWhenAsked;
        return granted;
    }
};

class StandInVivoxClient : public IVivoxClient {
public:
    StandInScript login, connect;
    std::vector<std::string> calls;   // in order: "login <account>", "connect <channel>", "disconnect <channel>" ...
    std::vector<std::string> tokens;  // the signed tokens it was given
    int inputVolume = 0, outputVolume = 0;
    bool inputMuted = false, outputMuted = false;

    void BeginLogin(const std::string&, const std::string& accountId, const std::string& token,
                    std::function<void(bool, const std::string&)> done) override
    {
        calls.push_back("login " + accountId);
        tokens.push_back(token);
        // The script entry is taken at the request, not at delivery, so answers pair with requests
        // in the order they were made.
        AnswerLater(login.Next(), std::move(done), "login");
    }
    void Logout() override { calls.push_back("logout"); }
    void BeginConnect(const std::string& channelId, const std::string& token, bool, bool,
                      std::function<void(bool, const std::string&)> done) override
    {
        calls.push_back("connect " + channelId);
        tokens.push_back(token);
        AnswerLater(connect.Next(), std::move(done), "connect");
    }
    void Disconnect(const std::string& channelId) override { calls.push_back("disconnect " + channelId); }
    void SetInput(int volume, bool muted) override
    {
        inputVolume = volume;
        inputMuted = muted;
    }
    void SetOutput(int volume, bool muted) override
    {
        outputVolume = volume;
        outputMuted = muted;
    }
    void Uninitialize() override { calls.push_back("uninitialize"); }
};

class StandInPhotonVoiceClient : public IPhotonVoiceClient {
public:
    StandInScript connect, join;
    bool refuseToStartConnecting = false;
    std::vector<std::string> calls;
    std::vector<std::string> rooms;  // joined rooms
    bool connected = false, inRoom = false, published = false, speakersPlaying = true;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // late answers after destruction are dropped

    bool IsConnected() const override { return connected; }
    bool IsInRoom() const override { return inRoom; }
    bool Connect(const std::string& address, int port, std::function<void(bool, const std::string&)> done) override
    {
        calls.push_back("connect " + address + ":" + std::to_string(port));
        // The refusal comes before connect.Next(), so it uses up no script entry. The callback is
        // never called then, and the false return is the caller's only sign.
        if (refuseToStartConnecting) return false;
        auto a = connect.Next();
        // The answer writes to members, so it carries a weak pointer to alive and tests it before
        // touching this.
        AnswerLater(a, [this, done, weak = std::weak_ptr<bool>(alive)](bool ok, const std::string& e) {
            if (weak.expired()) return;
            // Set before done runs, so a callback that asks IsConnected sees the new value; a
            // failed answer sets it to false.
            connected = ok;
            done(ok, e);
        }, "connect");
        return true;
    }
    void JoinOrCreateRoom(const std::string& name, std::function<void(bool, const std::string&)> done) override
    {
        calls.push_back("join " + name);
        AnswerLater(join.Next(), [this, name, done, weak = std::weak_ptr<bool>(alive)](bool ok, const std::string& e) {
            if (weak.expired()) return;
            // A refused join leaves inRoom as it was and shows up only in calls.
            if (ok) {
                inRoom = true;
                rooms.push_back(name);
            }
            done(ok, e);
        }, "join");
    }
    void LeaveRoom() override
    {
        calls.push_back("leave");
        inRoom = false;
    }
    void Disconnect() override
    {
        calls.push_back("disconnect");
        connected = false;
    }
    void PublishMute(bool muted) override { published = muted; }
    void SetSpeakersPlaying(bool playing) override { speakersPlaying = playing; }
};

}  // namespace EssentialServices::Network
