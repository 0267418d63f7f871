/*
 * Queues calls under a mutex and lets one worker thread send them over one HTTP client, first in,
 * first out. Call only appends and wakes the worker; Run takes a job, sends it with the lock
 * released and hands the answer to `post_`. Stop ends the thread and drops what is still queued.
 */
#include "servers/gameserver/MainServerLink.h"

#include <cctype>
#include <httplib.h>

#include "platform/core/Debug.h"

namespace Servers::GameServer {

using Platform::Debug;

// Refusing '/', '.' and '%' keeps the segment from changing the path it is put into. The cast
// matters because isalnum is undefined for a negative char.
bool SafePathSegment(const std::string& segment)
{
    if (segment.empty() || segment.size() > 128) return false;
    for (char c : segment)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

MainServerLink::MainServerLink(std::string url, std::string internalKey, Post post)
    : url_(std::move(url)), key_(std::move(internalKey)), post_(std::move(post))
{
    // Started last, since Run uses the other members at once.
    worker_ = std::thread([this] { Run(); });
}

MainServerLink::~MainServerLink() { Stop(); }

void MainServerLink::Call(const std::string& method, const std::string& path, Json body, Done done)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        jobs_.push_back({method, path, std::move(body), std::move(done)});
    }
    wake_.notify_one();
}

void MainServerLink::Stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        // The `done` of a dropped job is never called.
        jobs_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void MainServerLink::Run()
{
    httplib::Client client(url_);
    client.set_connection_timeout(2, 0);
    client.set_read_timeout(5, 0);
    client.set_write_timeout(5, 0);
    const httplib::Headers headers{{"X-Internal-Key", key_}};
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Sent without the lock, so Call does not wait for the network. Stop does wait, within the
        // time-outs above.
        auto res = job.method == "GET" ? client.Get(job.path, headers)
                                       : client.Post(job.path, headers, job.body.dump(), "application/json");
        Answer answer;
        if (res) {
            answer.status = res->status;
            answer.body = Json::parse(res->body, nullptr, false);
            if (answer.body.is_discarded()) answer.body = nullptr;
        }
        if (!answer.Ok())
            Debug::LogWarning("[GameServer]: main server " + job.method + " " + job.path + " answered " +
                              (res ? std::to_string(res->status) : std::string("nothing: ") + httplib::to_string(res.error())));
        // Failures are posted too, with status 0 when nothing came back. This can still happen
        // while Stop is joining, so `post_` must work until Stop returns.
        if (job.done) post_([done = std::move(job.done), answer] { done(answer); });
    }
}

}  // namespace Servers::GameServer
