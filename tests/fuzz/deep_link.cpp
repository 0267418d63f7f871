// Links of the app's own scheme, as the launcher and other apps hand them over.
#include <cstddef>
#include <cstdint>
#include <string>

#include "meta/startup/DeepLinkFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::Core::DeepLink;
    // The input bytes carry no terminating null, so the length is passed along with the pointer.
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)MaskedForLog(text);
    auto parsed = ParseDeepLinkUrl(text);
    // A refused link ends the run here, so ParseLobbyId below sees only texts that parsed as
    // links.
    if (!parsed) return 0;
    if (parsed->section.empty()) __builtin_trap();
    for (const auto& [key, value] : parsed->parameters)
        if (key.empty() || value.empty()) __builtin_trap();
    if (auto checked = CheckDeepLink(*parsed)) {
        // An accepted lobby id lies in 1..999999999: 0 and 1000000000 both trap.
        if (checked->joinLobby && (checked->joinLobby->lobbyId <= 0 || checked->joinLobby->lobbyId > 999999999))
            __builtin_trap();
        if (checked->referral && checked->referral->tarveskId.size() != 10) __builtin_trap();
    }
    (void)ParseLobbyId(text);
    return 0;
}
