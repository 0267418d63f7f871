#pragma once
// The local room service of the second transport: websocket, JSON frames, bound to one address
// (127.0.0.1 by default). The room logic runs on the server's one thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "servers/roomserver/RoomLogic.h"

namespace Servers::RoomServer {

struct RoomServerOptions {
    uint16_t port = 7351;  // 0 picks a free one
    int players = 6;
    std::string address = "127.0.0.1";
};

class RoomServer {
public:
    explicit RoomServer(RoomServerOptions options);
    ~RoomServer();
    RoomServer(const RoomServer&) = delete;
    RoomServer& operator=(const RoomServer&) = delete;

    bool Start();
    void Stop();
    uint16_t Port() const;
    const std::string& Error() const { return error_; }
    // A copy of the acknowledgements recorded so far (taken on the server thread).
    std::vector<RecordedAck> Acknowledgements() const;

    struct Impl;  // the server thread's state (sessions reach it)

private:
    std::unique_ptr<Impl> impl_;
    RoomServerOptions options_;
    std::string error_;
};

}  // namespace Servers::RoomServer
