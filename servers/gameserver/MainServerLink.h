#pragma once
// The game server's calls to the main server's internal routes. They run one after another on
// a worker thread, in the order asked, so that the server's loop never waits on the main server
// and a later report (a host change, the end) never overtakes the registration it follows.
// Each answer is handed back through `post`, which runs it on the server's loop.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/GameServerCodec.h"

namespace Servers::GameServer {

class MainServerLink {
public:
    using Json = EssentialServices::Network::GsJson;
    struct Answer {
        int status = 0;  // 0: no answer (the main server could not be reached)
        Json body;       // null when the body is not JSON
        bool Ok() const { return status >= 200 && status < 300; }
    };
    using Done = std::function<void(const Answer&)>;
    using Post = std::function<void(std::function<void()>)>;

    MainServerLink(std::string url, std::string internalKey, Post post);
    ~MainServerLink();
    MainServerLink(const MainServerLink&) = delete;
    MainServerLink& operator=(const MainServerLink&) = delete;

    // `method` is "GET" or "POST"; `done` may be empty.
    void Call(const std::string& method, const std::string& path, Json body, Done done);
    // Waits for the call under way; calls not started are dropped.
    void Stop();

private:
    struct Job {
        std::string method, path;
        Json body;
        Done done;
    };
    void Run();

    std::string url_;
    std::string key_;
    Post post_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

// The uuid a user name stands for (the part before "___"), if it may go into a URL path.
bool SafePathSegment(const std::string& segment);

}  // namespace Servers::GameServer
