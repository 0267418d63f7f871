/*
 * Registers a maker of meta-gameplay ports under a fixed name and ties their microphone permission
 * to the Android bridge.
 */
#include "net/NetInstallers.h"

#include <memory>

#include "foundation/AbstractMetaGameplayPort.h"
#include "net/KovraMetaGameplayPort.h"
#include "net/voice/VoiceChatServices.h"
#include "platform/vendor/AndroidBridge.h"

namespace EssentialServices::Network {

namespace {

class BridgeMicrophonePermission : public IMicrophonePermission {
public:
    bool HasUserGrantedMicPermission() override {
        return Platform::Vendor::AndroidBridge::Shared().HasUserAuthorizedPermission(Platform::Vendor::RecordAudioPermission);
    }
    bool ConfirmMicrophoneByUser() override {
        auto& bridge = Platform::Vendor::AndroidBridge::Shared();
        if (!HasUserGrantedMicPermission()) bridge.RequestUserPermission(Platform::Vendor::RecordAudioPermission);
        // Reads the permission again instead of relying on the request, so the result is what the
        // bridge reports at that moment.
        return HasUserGrantedMicPermission();
    }
};

}  // namespace

void RegisterNetInstallers() {
    // Registration builds nothing: each call of the outer lambda makes a new port.
    Foundation::MetaGameplayPortFactory::Register("KovraMetaGameplayPort", [] {
        auto port = std::make_shared<KovraMetaGameplayPort>();
        port->microphonePermissionFactory = [] { return std::make_shared<BridgeMicrophonePermission>(); };
        return port;
    });
}

}  // namespace EssentialServices::Network
