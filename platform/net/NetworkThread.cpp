#include "platform/net/NetworkThread.h"

#include <boost/asio/executor_work_guard.hpp>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace Platform::Net {

namespace {

struct Runner {
    boost::asio::io_context context;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard{context.get_executor()};
    std::thread thread;

    Runner()
    {
        // Made first, so destroyed after this runner has joined its thread: a handler still
        // running at exit posts into it.
        Loop::Process();
        thread = std::thread([this] {
            for (;;) {
                try {
                    context.run();
                    return;
                } catch (const std::exception& e) {
                    Debug::LogError(std::string("[Network]: handler failed: ") + e.what());
                }
            }
        });
    }
    ~Runner()
    {
        guard.reset();
        context.stop();
        if (thread.joinable()) thread.join();
    }
};

}  // namespace

boost::asio::io_context& NetworkThread::Context()
{
    static Runner runner;
    return runner.context;
}

}  // namespace Platform::Net
