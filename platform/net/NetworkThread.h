#pragma once
// The one network thread: every socket of the process runs its asynchronous work on this
// io_context. Results reach game code only through Platform::Loop::Main().Post.
#include <boost/asio/io_context.hpp>

namespace Platform::Net {

class NetworkThread {
public:
    // Starts the thread on first use; it runs until the process ends.
    static boost::asio::io_context& Context();
};

}  // namespace Platform::Net
