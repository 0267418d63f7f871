#pragma once
// The realtime area's registrations with the application foundation: the meta-gameplay port
// by class name ("KovraMetaGameplayPort"), whose microphone permission answers from the
// platform bridge.
namespace EssentialServices::Network {

void RegisterNetInstallers();

}  // namespace EssentialServices::Network
