// Realtime envelopes as the game server (or anybody on its path) sends them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "net/GameServerEnvelope.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::Debug::SetEnabled(false);
    auto envelope = EssentialServices::Network::GameServerEnvelope::Decode(
        std::string_view(reinterpret_cast<const char*>(data), size));
    if (envelope && envelope.Value().body.is_object()) {
        const auto& body = envelope.Value().body;
        if (body.contains("match")) (void)EssentialServices::Network::GameServerEnvelope::ReadMatch(body["match"]);
    }
    return 0;
}
