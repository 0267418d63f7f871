#pragma once
// What the match needs of a voice-chat provider. The realtime networking area implements it;
// an offline match has none, and every voice step then does nothing.
#include <functional>
#include <string>

namespace EssentialServices::Network {

class IVoiceChatService {
public:
    virtual ~IVoiceChatService() = default;
    // Creates a room and answers its id through the callback (empty on failure).
    virtual void CreateRoom(std::function<void(const std::string& roomId)> done) = 0;
    virtual void JoinVoiceRoom(const std::string& roomId, bool deaf) = 0;
    virtual void Deafen() = 0;
    virtual void Undeafen() = 0;
    virtual void ActivateUserTalkAbility() = 0;
    virtual void DeactivateUserTalkAbility() = 0;
    virtual bool IsTalking() const = 0;
    virtual void SetMutePlayerLocally(int speakerId, bool mute) = 0;
    virtual bool IsPlayerMutedLocally(int speakerId) const = 0;
};

}  // namespace EssentialServices::Network
