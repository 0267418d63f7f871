#include "platform/net/NetworkThread.h"

#include <boost/asio/executor_work_guard.hpp>
#include <thread>

#include "platform/core/Debug.h"

namespace Platform::Net {

namespace {

struct Runner {
    boost::asio::io_context context;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard{context.get_executor()};
    std::thread thread;

    Runner()
    {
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
