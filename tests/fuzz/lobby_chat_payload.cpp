// Lobby (261) and chat (321, 365) payloads as another player or the server may send them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/chat/ChatManager.h"
#include "net/lobby/CustomMatch.h"
#include "platform/core/Debug.h"

using namespace EssentialServices::Network;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::Debug::SetEnabled(false);
    if (size == 0) return 0;
    // The first byte picks the decoder, the rest is the payload.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0:
        (void)DecodeLobbyPlayers(text);
        break;
    case 1: {
        static MatchStateChat::ChatManager chat(MatchStateChat::ChatServiceType::Nakama, {}, {}, nullptr);
        chat.OnReceivedChatState(MatchStateChat::ChatManager::OpMessage, text);
        break;
    }
    default: {
        static MatchStateChat::ChatManager chat(MatchStateChat::ChatServiceType::Nakama, {}, {}, nullptr);
        chat.OnReceivedChatState(MatchStateChat::ChatManager::OpHistory, text);
        break;
    }
    }
    return 0;
}
