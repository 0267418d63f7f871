// Engine.IO and Socket.IO packets as a chat server (or anybody on its path) sends them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/net/SocketIoPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto eio = Platform::Net::EngineIoPacket::Decode(text)) {
        if (eio->type == Platform::Net::EngineIoType::Open) (void)Platform::Net::EngineIoHandshake::Decode(eio->data);
        if (auto sio = Platform::Net::SocketIoPacket::Decode(eio->data)) {
            std::string again = sio->Encode();
            (void)Platform::Net::SocketIoPacket::Decode(again);
        }
    }
    return 0;
}
