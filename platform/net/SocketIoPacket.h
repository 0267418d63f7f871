#pragma once
// Engine.IO v4 and Socket.IO v4 packets in their text form (websocket transport, no binary
// attachments). Decoding never throws: anything malformed is nullopt.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Platform::Net {

using SioJson = nlohmann::ordered_json;

enum class EngineIoType { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

struct EngineIoPacket {
    EngineIoType type = EngineIoType::Noop;
    std::string data;

    static std::optional<EngineIoPacket> Decode(const std::string& text);
    std::string Encode() const;
};

// The handshake carried by the Engine.IO open packet.
struct EngineIoHandshake {
    std::string sid;
    int64_t pingIntervalMs = 25000;
    int64_t pingTimeoutMs = 20000;
    int64_t maxPayload = 1000000;

    static std::optional<EngineIoHandshake> Decode(const std::string& json);
};

enum class SocketIoType { Connect = 0, Disconnect = 1, Event = 2, Ack = 3, ConnectError = 4, BinaryEvent = 5, BinaryAck = 6 };

struct SocketIoPacket {
    SocketIoType type = SocketIoType::Event;
    std::string nsp = "/";
    std::optional<uint64_t> id;  // acknowledgement id
    std::optional<SioJson> data;

    // maxDepth bounds the nesting of the JSON payload (a hostile peer cannot exhaust the stack).
    static std::optional<SocketIoPacket> Decode(const std::string& text, size_t maxDepth = 64);
    std::string Encode() const;

    // An EVENT's name and arguments: data must be an array whose first element is a string.
    bool IsWellFormedEvent() const;
};

}  // namespace Platform::Net
