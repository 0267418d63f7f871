// Load generator for a realtime match relay: many websocket clients in relayed matches, each
// sending match data at a fixed rate. Every payload carries its steady-clock send time, so
// each receiver measures send-to-receive latency per delivered message. All clients live in
// one process on a few epoll threads (a whole match per thread), so the same clock stamps
// both ends.
//
// Flow per client: device sign-in over HTTP, the realtime socket, then the first member of a
// match sends match_create and the others match_join with its id. Then every client sends
// at --rate for warm-up + window + tail; only messages sent inside the window are counted,
// and their receivers keep reading until all have come or the drain ends.
//
// Prints one line "result key=value ..." on stdout for scripts, a readable summary on stderr.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/net/GameServerCodec.h"
#include "platform/net/Url.h"

namespace {

using Codec = EssentialServices::Network::GameServerCodec;
using Json = EssentialServices::Network::GsJson;

// Sizes Conn::lastSeq. ParseOptions refuses a larger --per-match, and OnMessage checks the slot
// before indexing with it, so both checks must stay in step with this value.
constexpr int kMaxPerMatch = 64;
// The limit is for one frame as announced in its header, not for a message put together from
// several fragments.
constexpr size_t kMaxFrame = size_t(1) << 20;

struct Options {
    std::string name = "target";
    std::string host = "127.0.0.1";
    int port = 0;
    std::string serverKey = "defaultkey";
    int clients = 1000;
    int perMatch = 10;
    double rate = 10.0;      // messages per second per client
    double warmup = 2.0;     // seconds, not counted
    double seconds = 10.0;   // the counted window
    double tail = 0.5;       // sending goes on this long after the window (constant load)
    double drain = 5.0;      // receivers wait this long after the window for its messages
    int threads = 4;
    int payload = 64;        // bytes before base64
    int pid = 0;             // the target's process, for its CPU use in the window
};

// All times in the run, from send stamps to the window's edges, come from this one clock and can
// be compared across threads. It has no relation to the time of day.
int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

[[noreturn]] void Usage()
{
    std::cerr << "usage: bench_relay_load --port P [--host H] [--name N] [--server-key K] [--clients N]\n"
                 "       [--per-match N] [--rate MSGS_PER_S] [--warmup S] [--seconds S] [--tail S] [--drain S]\n"
                 "       [--threads N] [--payload BYTES] [--pid TARGET_PID]\n";
    std::exit(2);
}

// Every option takes a value, so arguments are read in pairs, and a last name without a value ends
// in Usage. A later duplicate overwrites the earlier one.
Options ParseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) Usage();
        std::string v = argv[++i];
        // The whole text must be a number: "12x" stops at the x and is refused. Writing the test
        // as !(d >= 0) turns away NaN together with negatives. Options stored as int drop the
        // fraction, so 4.9 becomes 4.
        auto number = [&] {
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            if (!end || *end || !(d >= 0)) {
                std::cerr << "bad value for " << arg << ": " << v << "\n";
                std::exit(2);
            }
            return d;
        };
        if (arg == "--name") o.name = v;
        else if (arg == "--host") o.host = v;
        else if (arg == "--port") o.port = int(number());
        else if (arg == "--server-key") o.serverKey = v;
        else if (arg == "--clients") o.clients = int(number());
        else if (arg == "--per-match") o.perMatch = int(number());
        else if (arg == "--rate") o.rate = number();
        else if (arg == "--warmup") o.warmup = number();
        else if (arg == "--seconds") o.seconds = number();
        else if (arg == "--tail") o.tail = number();
        else if (arg == "--drain") o.drain = number();
        else if (arg == "--threads") o.threads = int(number());
        else if (arg == "--payload") o.payload = int(number());
        else if (arg == "--pid") o.pid = int(number());
        else Usage();
    }
    // Full matches matter because SendOne counts perMatch - 1 deliveries for each message. The
    // lower bound on the payload leaves room for the text stamp, since SendOne cuts or pads the
    // stamp to exactly this many bytes.
    if (o.port <= 0 || o.port > 65535 || o.clients < 2 || o.perMatch < 2 || o.perMatch > kMaxPerMatch ||
        o.clients % o.perMatch != 0 || o.rate <= 0 || o.seconds <= 0 || o.threads < 1 || o.payload < 48 ||
        o.payload > 65536) {
        std::cerr << "bad options: need a port, clients a multiple of --per-match (2.." << kMaxPerMatch
                  << "), a positive rate and window, a payload of 48..65536 bytes\n";
        std::exit(2);
    }
    return o;
}

// ---- sockets and the websocket framing (client side: our frames masked, theirs plain) ----

struct Conn {
    // No destructor closes the descriptor. A worker's connections are closed in CloseAll, and
    // SignIn closes its own.
    int fd = -1;
    int index = 0;  // global client number
    int match = 0;  // global match number
    int slot = 0;   // position inside the match
    std::string token;
    // Bytes before inPos are already consumed, and those after it may end in the middle of a
    // frame.
    std::string in;
    size_t inPos = 0;
    // Works the same way: bytes before outPos have gone to the kernel, and outPos equal to the
    // size means that nothing is waiting.
    std::string out;
    size_t outPos = 0;
    std::string fragments;  // a fragmented message being put together
    bool fragmented = false;
    bool fragmentText = false;
    bool wantWrite = false;
    bool closed = false;
    // State of the mask generator. It must not be zero, because the shifts and xors would then
    // give zero for ever.
    uint64_t rng = 0;
    // Steady-clock time at which the next message is due. It moves by whole intervals, not from
    // the time of the last send.
    int64_t nextSend = 0;
    // Raised before use, so the first message carries 1 and a zero in lastSeq means that nothing
    // has come from that sender yet.
    uint64_t seq = 0;
    uint64_t lastSeq[kMaxPerMatch] = {};  // per sender slot: the last sequence number seen
};

// A xorshift step on the connection's own state, of which the low 32 bits are used. Keeping the
// state per connection means that threads share nothing here.
uint32_t NextMask(Conn& c)
{
    c.rng ^= c.rng << 13;
    c.rng ^= c.rng >> 7;
    c.rng ^= c.rng << 17;
    return uint32_t(c.rng);
}

// Only appends to c.out; the bytes leave with the next Flush. The frame is always final, so a
// message is never split on the way out, and frames go out in the order they were queued.
void QueueFrame(Conn& c, int opcode, std::string_view payload)
{
    // Drop what was already written so the buffer does not grow for the whole run.
    if (c.outPos == c.out.size()) {
        c.out.clear();
        c.outPos = 0;
    }
    size_t n = payload.size();
    // The high bit marks the final frame and the low four bits hold the opcode.
    c.out.push_back(char(0x80 | opcode));
    // The length takes the shortest of three forms, each with the mask bit 0x80 set. 100 fits into
    // the second byte, 300 becomes 126 followed by 0x01 0x2C, and 65536 becomes 127 followed by
    // eight bytes, high byte first.
    if (n < 126) {
        c.out.push_back(char(0x80 | n));
    } else if (n <= 0xFFFF) {
        c.out.push_back(char(0x80 | 126));
        c.out.push_back(char(n >> 8));
        c.out.push_back(char(n & 0xFF));
    } else {
        c.out.push_back(char(0x80 | 127));
        for (int i = 7; i >= 0; --i) c.out.push_back(char((uint64_t(n) >> (8 * i)) & 0xFF));
    }
    uint32_t mask = NextMask(c);
    unsigned char key[4] = {uint8_t(mask >> 24), uint8_t(mask >> 16), uint8_t(mask >> 8), uint8_t(mask)};
    c.out.append(reinterpret_cast<const char*>(key), 4);
    size_t start = c.out.size();
    c.out.append(payload);
    // The key repeats every four bytes, counted from the start of the payload and not from the
    // start of the buffer, which may hold earlier frames.
    for (size_t i = 0; i < n; ++i) c.out[start + i] = char(c.out[start + i] ^ key[i & 3]);
}

// Writes what it can; false when the connection broke.
bool Flush(Conn& c)
{
    while (c.outPos < c.out.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return. Otherwise SIGPIPE
        // would end the whole process by default.
        ssize_t w = ::send(c.fd, c.out.data() + c.outPos, c.out.size() - c.outPos, MSG_NOSIGNAL);
        if (w > 0) {
            c.outPos += size_t(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        // True here means only that the connection still works. Callers compare outPos with the
        // size to learn whether bytes are left and EPOLLOUT has to be watched.
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        return false;
    }
    c.out.clear();
    c.outPos = 0;
    return true;
}

// NeedMore leaves the incomplete frame in the buffer for a later call. Bad comes with an error
// text, while Closed sets none, so the caller words that case itself.
enum class FrameResult { Message, NeedMore, Closed, Bad };

// Takes the next complete message out of c.in (answering pings on the way).
FrameResult NextMessage(Conn& c, std::string& message, std::string& error)
{
    // One call may pass several frames: pings, pongs, binary messages and fragments are dealt with
    // inside the loop until a text message is complete or the bytes run out.
    for (;;) {
        size_t avail = c.in.size() - c.inPos;
        if (avail < 2) return FrameResult::NeedMore;
        const auto* p = reinterpret_cast<const unsigned char*>(c.in.data() + c.inPos);
        bool fin = p[0] & 0x80;
        int opcode = p[0] & 0x0F;
        bool masked = p[1] & 0x80;
        uint64_t len = p[1] & 0x7F;
        size_t header = 2;
        // 126 and 127 are not lengths but say that two or eight length bytes follow. The bytes
        // 0x7E 0x01 0x2C mean 256 + 44 = 300.
        if (len == 126) {
            if (avail < 4) return FrameResult::NeedMore;
            len = (uint64_t(p[2]) << 8) | p[3];
            header = 4;
        } else if (len == 127) {
            if (avail < 10) return FrameResult::NeedMore;
            len = 0;
            for (int i = 0; i < 8; ++i) len = (len << 8) | p[2 + i];
            header = 10;
        }
        // Tested before the wait for the rest of the frame. An absurd length then fails at once
        // instead of filling the buffer, and header + len below cannot overflow.
        if (len > kMaxFrame) {
            error = "frame of " + std::to_string(len) + " bytes";
            return FrameResult::Bad;
        }
        size_t maskAt = header;
        if (masked) header += 4;
        if (avail < header + len) return FrameResult::NeedMore;
        // The payload is copied out first, since p and the payload bytes lie in c.in, which may be
        // cleared a few lines further down.
        std::string payload(c.in.data() + c.inPos + header, size_t(len));
        if (masked)
            for (size_t i = 0; i < payload.size(); ++i) payload[i] = char(payload[i] ^ p[maskAt + (i & 3)]);
        c.inPos += header + size_t(len);
        // The buffer is emptied only when all of it is consumed, which avoids moving the remaining
        // bytes after each frame.
        if (c.inPos == c.in.size()) {
            c.in.clear();
            c.inPos = 0;
        }
        switch (opcode) {
        case 0x8:
            return FrameResult::Closed;
        case 0x9:
            // The pong repeats the ping's payload but is only queued here. Request and OnReadable
            // flush it after this function returns.
            QueueFrame(c, 0xA, payload);
            continue;
        case 0xA:
            continue;
        case 0x0:
            if (!c.fragmented) {
                error = "continuation without a first frame";
                return FrameResult::Bad;
            }
            // Pings and pongs may arrive between fragments. They leave these fields alone, so the
            // message being built survives them.
            c.fragments += payload;
            if (!fin) continue;
            c.fragmented = false;
            if (!c.fragmentText) continue;  // binary messages are not ours
            message = std::move(c.fragments);
            c.fragments.clear();
            return FrameResult::Message;
        case 0x1:
        case 0x2:
            if (!fin) {
                // Only the first frame carries the message's type. It is kept in fragmentText
                // because the continuations have opcode 0.
                c.fragmented = true;
                c.fragmentText = opcode == 0x1;
                c.fragments = std::move(payload);
                continue;
            }
            if (opcode == 0x2) continue;
            message = std::move(payload);
            return FrameResult::Message;
        default:
            error = "unknown opcode " + std::to_string(opcode);
            return FrameResult::Bad;
        }
    }
}

// Returns a connected blocking descriptor that the caller must close, or -1 with the error filled
// in. The descriptor is closed here on each failure after its creation.
int ConnectTcp(const Options& o, std::string& error)
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(uint16_t(o.port));
    // Takes a numeric IPv4 address only. Names such as "localhost" are not resolved and end in the
    // error.
    if (::inet_pton(AF_INET, o.host.c_str(), &addr.sin_addr) != 1) {
        error = "bad host " + o.host;
        ::close(fd);
        return -1;
    }
    timeval tv{10, 0};  // setup is blocking; a silent peer must not hang the run
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    // Without this, Nagle's algorithm could hold a small frame back until earlier data is
    // acknowledged, and that wait would show up as relay latency.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        error = std::string("connect: ") + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

// For the blocking HTTP requests of the setup. A send may take only part of the data, so the view
// shrinks until it is empty; a send time-out counts as failure.
bool SendAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        ssize_t w = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data.remove_prefix(size_t(w));
    }
    return true;
}

// Blocking read of more bytes into c.in; false on time-out, error or end of stream.
bool ReadMore(Conn& c, std::string& error)
{
    // Takes one chunk of whatever has come, up to 16 KiB, so callers loop until they have what
    // they need. The limit on waiting is the receive time-out set in ConnectTcp.
    char buf[16384];
    for (;;) {
        ssize_t r = ::recv(c.fd, buf, sizeof buf, 0);
        if (r > 0) {
            c.in.append(buf, size_t(r));
            return true;
        }
        if (r < 0 && errno == EINTR) continue;
        error = r == 0 ? "connection closed by the peer" : std::string("read: ") + std::strerror(errno);
        return false;
    }
}

// Device sign-in over HTTP/1.1 (one connection a request); returns the session token.
std::optional<std::string> SignIn(const Options& o, int index, std::string& error)
{
    // Device id and user name depend only on the client number: client 42 is
    // relay-bench-device-000042 and relay000042 in every run.
    char device[64], user[32];
    std::snprintf(device, sizeof device, "relay-bench-device-%06d", index);
    std::snprintf(user, sizeof user, "relay%06d", index);
    std::string body = Json{{"id", device}, {"vars", Json::object()}}.dump();
    // "Connection: close" is what lets the reply be read up to the end of the stream, with no need
    // to look at its length.
    std::string request = "POST /v2/account/authenticate/device?create=true&username=" + std::string(user) +
                          " HTTP/1.1\r\nHost: " + o.host + ":" + std::to_string(o.port) +
                          "\r\nAuthorization: Basic " + Codec::EncodeBase64(o.serverKey + ":") +
                          "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\nConnection: close\r\n\r\n" + body;
    // A throwaway connection, used for its descriptor and read buffer only. The realtime socket is
    // opened separately in OpenSocket.
    Conn c;
    c.fd = ConnectTcp(o, error);
    if (c.fd < 0) return std::nullopt;
    std::optional<std::string> token;
    if (!SendAll(c.fd, request)) {
        error = "sign-in request not sent";
    } else {
        std::string ignored;
        // A time-out or read error ends this loop as well, so its text is dropped and the checks
        // below judge whatever has arrived.
        while (ReadMore(c, ignored)) {}  // the reply ends with the connection
        auto headerEnd = c.in.find("\r\n\r\n");
        // rfind with position 0 tests only the start of the text, which makes it a prefix check.
        if (c.in.rfind("HTTP/1.1 200", 0) != 0 || headerEnd == std::string::npos) {
            error = "sign-in refused: " + c.in.substr(0, c.in.find("\r\n"));
        } else {
            auto reply = Codec::Parse(std::string_view(c.in).substr(headerEnd + 4));
            // A body that does not parse, is no object or has no token ends up as the same empty
            // string, and so as one error.
            std::string t = reply && reply->is_object() ? Codec::StringOr(*reply, "token") : "";
            if (t.empty()) error = "sign-in reply without a token";
            else token = t;
        }
    }
    ::close(c.fd);
    return token;
}

// Needs c.token from SignIn. On failure the descriptor stays in c, and this function does not
// close it.
bool OpenSocket(const Options& o, Conn& c, std::string& error)
{
    c.fd = ConnectTcp(o, error);
    if (c.fd < 0) return false;
    // The key need not be secret; the server only echoes its hash.
    std::string request = "GET /ws?lang=en&status=false&token=" + Platform::Net::UrlEncode(c.token) + " HTTP/1.1\r\nHost: " + o.host + ":" +
                          std::to_string(o.port) +
                          "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: "
                          "dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    if (!SendAll(c.fd, request)) {
        error = "upgrade request not sent";
        return false;
    }
    size_t end;
    // The reply may come in pieces, so reading goes on until the blank line after the headers. The
    // size test stops a peer that never sends one.
    while ((end = c.in.find("\r\n\r\n")) == std::string::npos) {
        if (c.in.size() > 65536 || !ReadMore(c, error)) {
            error = "no upgrade reply: " + error;
            return false;
        }
    }
    if (c.in.rfind("HTTP/1.1 101", 0) != 0) {
        error = "upgrade refused: " + c.in.substr(0, c.in.find("\r\n"));
        return false;
    }
    c.in.erase(0, end + 4);  // a frame may already follow the reply
    return true;
}

// Sends one request envelope and waits for the reply with its cid (blocking, setup only);
// pushed messages that arrive meanwhile are skipped.
std::optional<Json> Request(Conn& c, const std::string& cid, const Json& body, std::string& error)
{
    // The body's top-level keys are put beside the cid: {"match_create":{}} with cid "1" is sent
    // as {"cid":"1","match_create":{}}.
    Json envelope = {{"cid", cid}};
    for (auto& [k, v] : body.items()) envelope[k] = v;
    QueueFrame(c, 0x1, envelope.dump());
    if (!Flush(c)) {
        error = "request not sent";
        return std::nullopt;
    }
    for (;;) {
        std::string message;
        switch (NextMessage(c, message, error)) {
        case FrameResult::Message: {
            auto reply = Codec::Parse(message);
            // The cid tells the answer apart from presence events and other pushes. An error reply
            // with the same cid is returned too, so callers must look for the field they need.
            if (reply && reply->is_object() && Codec::StringOr(*reply, "cid") == cid) return reply;
            continue;
        }
        case FrameResult::NeedMore:
            // A pong may have been queued while parsing. It has to go out before the blocking
            // read, or the peer could wait for it meanwhile.
            if (!Flush(c) || !ReadMore(c, error)) return std::nullopt;
            continue;
        case FrameResult::Closed:
            error = "socket closed by the peer";
            return std::nullopt;
        case FrameResult::Bad:
            return std::nullopt;
        }
    }
}

// ---- the run ----

struct Shared {
    // Filled in by main before any worker thread starts, and only read after that.
    Options o;
    std::atomic<int64_t> startNs{0};  // 0 until every worker is set up
    // Counts the workers that have finished setting up, failed ones included. Main waits until it
    // reaches the number of threads.
    std::atomic<int> setUp{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::string error;
    // Plain integers, ordered by startNs: main writes them before it stores the start time, and
    // workers read them only after they have seen it become nonzero.
    int64_t windowStart = 0, windowEnd = 0, sendEnd = 0, drainEnd = 0;

    void Fail(const std::string& what)
    {
        std::lock_guard lock(errorMutex);
        // The first failure is kept, as later ones are often just its consequences. The flag is
        // set after the text, under the same lock.
        if (error.empty()) error = what;
        failed = true;
    }
};

// Each worker fills its own copy without locks, and main adds them up once the threads have been
// joined.
struct Stats {
    std::vector<int64_t> latencies;  // ns, one per delivered message sent in the window
    uint64_t receivedInWindow = 0;  // deliveries that arrived in the window, whenever sent
    uint64_t sentInWindow = 0;
    uint64_t expected = 0;          // deliveries owed for the window's messages
    uint64_t disorder = 0;          // a sender's sequence going back or repeating
    uint64_t foreign = 0;           // own message echoed, or one from another match
    uint64_t malformed = 0;
    uint64_t closedEarly = 0;
};

// Runs whole matches on one thread. Connections lie match by match and slot by slot, so conns_[i]
// belongs to the worker's match i / perMatch. Main creates it, calls Run on a thread, joins that
// thread, and then reads stats and calls CloseAll.
class Worker {
public:
    Worker(Shared& shared, std::vector<int> matches) : s_(shared), matchNumbers_(std::move(matches)) {}

    // Sets up, reports in, waits for the common start time and then runs the loop.
    void Run()
    {
        if (!SetUp()) {
            // A failed worker must be counted as well, or main would wait for it for ever.
            s_.setUp++;
            return;
        }
        s_.setUp++;
        while (s_.startNs.load() == 0) {
            // Another worker may have failed, and then main never sets a start time. This check is
            // the way out.
            if (s_.failed) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Loop();
    }

    Stats stats;

private:
    bool SetUp()
    {
        const Options& o = s_.o;
        std::string error;
        for (int m : matchNumbers_) {
            for (int k = 0; k < o.perMatch; ++k) {
                auto c = std::make_unique<Conn>();
                // With 10 clients to a match, slot 4 of match 3 is client 34.
                c->index = m * o.perMatch + k;
                c->match = m;
                c->slot = k;
                // The factor is odd and index + 1 is not zero, so the product modulo 2^64 is
                // nonzero and different for each client.
                c->rng = 0x9E3779B97F4A7C15ull * uint64_t(c->index + 1);
                conns_.push_back(std::move(c));
            }
        }
        // One client after another, each with blocking calls. The number of threads therefore
        // decides how many sign-ins run at the same time.
        for (auto& c : conns_) {
            auto token = SignIn(o, c->index, error);
            if (!token) return Fail(*c, "sign-in", error);
            c->token = *token;
            if (!OpenSocket(o, *c, error)) return Fail(*c, "socket", error);
            // Stops early when another worker has given up. That worker has already recorded the
            // error, so none is added here.
            if (s_.failed) return false;
        }
        prefixes_.resize(matchNumbers_.size());
        for (size_t i = 0; i < matchNumbers_.size(); ++i) {
            // Slot 0 of each match. It has to create the match before the others can join, because
            // its reply holds the id they need.
            Conn& leader = *conns_[i * size_t(o.perMatch)];
            auto created = Request(leader, "1", Json{{"match_create", Json::object()}}, error);
            std::string matchId;
            if (created && created->contains("match") && (*created)["match"].is_object())
                matchId = Codec::StringOr((*created)["match"], "match_id");
            // An answer without an id is printed whole, since it may carry the server's reason.
            // Without any answer the transport error is shown.
            if (matchId.empty()) return Fail(leader, "match_create", created ? created->dump() : error);
            for (int k = 1; k < o.perMatch; ++k) {
                Conn& member = *conns_[i * size_t(o.perMatch) + size_t(k)];
                auto joined = Request(member, "2", Json{{"match_join", Json{{"match_id", matchId}}}}, error);
                if (!joined || !joined->contains("match"))
                    return Fail(member, "match_join", joined ? joined->dump() : error);
            }
            // Built once because only the data changes between messages. Json(...).dump() adds the
            // quotes and escapes the id, and the string stops inside the open data value, which
            // SendOne closes.
            prefixes_[i] = "{\"match_data_send\":{\"match_id\":" + Json(matchId).dump() + ",\"op_code\":\"1\",\"data\":\"";
        }
        epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
        // The blocking request and reply steps are over. From here on a blocked socket would hold
        // up all the other clients of this thread, so each becomes non-blocking before it is
        // watched.
        for (size_t i = 0; i < conns_.size(); ++i) {
            Conn& c = *conns_[i];
            ::fcntl(c.fd, F_SETFL, ::fcntl(c.fd, F_GETFL) | O_NONBLOCK);
            epoll_event ev{};
            ev.events = EPOLLIN;
            // Events carry the index into conns_, so that vector must not be reordered or
            // shortened while the loop runs.
            ev.data.u64 = i;
            if (::epoll_ctl(epoll_, EPOLL_CTL_ADD, c.fd, &ev) != 0) return Fail(c, "epoll", std::strerror(errno));
        }
        return true;
    }

    // Records the failure for the whole run and returns false, so that SetUp can leave with it in
    // one statement.
    bool Fail(const Conn& c, const char* step, const std::string& error)
    {
        s_.Fail("client " + std::to_string(c.index) + ": " + step + ": " + error);
        return false;
    }

    // Called after each flush, but it enters the kernel only when the wish changes. EPOLLOUT left
    // on with nothing to write would wake the loop again and again.
    void WatchWrite(size_t i, bool on)
    {
        Conn& c = *conns_[i];
        if (c.wantWrite == on || c.closed) return;
        c.wantWrite = on;
        epoll_event ev{};
        ev.events = EPOLLIN | (on ? EPOLLOUT : 0u);
        ev.data.u64 = i;
        ::epoll_ctl(epoll_, EPOLL_CTL_MOD, c.fd, &ev);
    }

    // Takes a connection out of the run, at most once. The descriptor stays open until CloseAll,
    // and the messages this client no longer receives remain owed and show up as lost.
    void Drop(size_t i, const char* why)
    {
        Conn& c = *conns_[i];
        if (c.closed) return;
        c.closed = true;
        ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c.fd, nullptr);
        if (NowNs() < s_.drainEnd) {
            stats.closedEarly++;
            std::fprintf(stderr, "relay-load: client %d lost its socket: %s\n", c.index, why);
        }
    }

    // Stamps, encodes, queues and tries to write one message. The stamp is the actual time of
    // sending, not the scheduled one, so latency includes encoding and any wait in c.out, but not
    // a late wake-up of this loop.
    void SendOne(size_t i, size_t matchSlot)
    {
        Conn& c = *conns_[i];
        const Options& o = s_.o;
        int64_t now = NowNs();
        char head[96];
        // The head is plain text such as "t=5000000000 s=3 q=7 m=2 ", which OnMessage reads back
        // with sscanf.
        int n = std::snprintf(head, sizeof head, "t=%lld s=%d q=%llu m=%d ", (long long)now, c.slot,
                              (unsigned long long)++c.seq, c.match);
        std::string payload(head, size_t(n));
        // Pads with x to the size asked for. The space at the end of the head keeps the padding
        // away from the last number.
        payload.resize(size_t(o.payload), 'x');
        std::string text = prefixes_[matchSlot];
        text += Codec::EncodeBase64(payload);
        text += "\"}}";
        QueueFrame(c, 0x1, text);
        // Decided by the same stamp that the receiver sees, so both ends agree on which messages
        // belong to the window.
        if (now >= s_.windowStart && now < s_.windowEnd) {
            stats.sentInWindow++;
            // In a match of 10 each message is owed to 9 others. It is counted before the write,
            // so a failed write leaves these deliveries missing.
            stats.expected += uint64_t(o.perMatch - 1);
        }
        if (!Flush(c)) return Drop(i, "write failed");
        WatchWrite(i, c.outPos < c.out.size());
    }

    // Picks the data out with plain text searches instead of parsing the JSON, which keeps the
    // generator's own work per message low.
    void OnMessage(Conn& c, const std::string& text, int64_t now)
    {
        if (text.find("\"match_data\"") == std::string::npos) return;  // presence events and such
        auto at = text.find("\"data\":\"");
        // 8 is the length of "data":" with its quotes. Base64 has no quote character, so the next
        // one ends the value.
        auto end = at == std::string::npos ? at : text.find('"', at + 8);
        auto payload = end == std::string::npos ? std::nullopt
                                                : Codec::DecodeBase64Loose(std::string_view(text).substr(at + 8, end - at - 8));
        long long sentAt = 0;
        int slot = -1, match = -1;
        unsigned long long seq = 0;
        // All four fields must be present, and the slot must be in range before it can index
        // lastSeq.
        if (!payload || std::sscanf(payload->c_str(), "t=%lld s=%d q=%llu m=%d", &sentAt, &slot, &seq, &match) != 4 ||
            slot < 0 || slot >= s_.o.perMatch) {
            // Only the first unreadable message of each worker is printed, cut to 200 characters.
            // The rest are just counted.
            if (stats.malformed++ == 0) std::fprintf(stderr, "relay-load: unreadable match data: %.200s\n", text.c_str());
            return;
        }
        if (slot == c.slot || match != c.match) {
            stats.foreign++;
            return;
        }
        // Gaps are not disorder: 5 followed by 8 is accepted. A 7 after that is counted, and the
        // mark stays at 8.
        if (seq <= c.lastSeq[slot]) stats.disorder++;
        else c.lastSeq[slot] = seq;
        // Two separate questions. A message sent just before the window ends and received just
        // after it gives a latency sample but no throughput; one sent in the warm-up and received
        // in the window does the opposite.
        if (now >= s_.windowStart && now < s_.windowEnd) stats.receivedInWindow++;
        if (sentAt >= s_.windowStart && sentAt < s_.windowEnd) stats.latencies.push_back(now - sentAt);
    }

    // Reads and parses until the socket has nothing more, and drops the connection on close, bad
    // framing or a read error.
    void OnReadable(size_t i)
    {
        Conn& c = *conns_[i];
        char buf[65536];
        for (;;) {
            ssize_t r = ::recv(c.fd, buf, sizeof buf, 0);
            if (r > 0) {
                // One time for all messages in this chunk, taken before parsing, so that the work
                // on earlier messages is not added to the latency of later ones.
                int64_t now = NowNs();
                c.in.append(buf, size_t(r));
                std::string message, error;
                for (;;) {
                    auto result = NextMessage(c, message, error);
                    if (result == FrameResult::Message) {
                        OnMessage(c, message, now);
                        continue;
                    }
                    if (result == FrameResult::Closed) return Drop(i, "closed by the peer");
                    if (result == FrameResult::Bad) {
                        stats.malformed++;
                        return Drop(i, error.c_str());
                    }
                    break;
                }
                if (c.outPos < c.out.size()) {  // pongs
                    if (!Flush(c)) return Drop(i, "write failed");
                    WatchWrite(i, c.outPos < c.out.size());
                }
                // A read that did not fill the buffer has most likely emptied the socket. If more
                // has come since, level-triggered epoll reports it again, so nothing is missed and
                // one recv is saved.
                if (size_t(r) < sizeof buf) return;
                continue;
            }
            if (r < 0 && errno == EINTR) continue;
            if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            return Drop(i, r == 0 ? "end of stream" : std::strerror(errno));
        }
    }

    // A single thread sends what is due, sleeps until the next due time or socket event, and then
    // handles the events. It ends at drainEnd or as soon as all owed messages are in.
    void Loop()
    {
        const Options& o = s_.o;
        // A rate of 10 per second gives 100,000,000 ns.
        const int64_t interval = int64_t(1e9 / o.rate);
        // Seeded with the worker's first match number, so the same options give the same offsets
        // in every run, while workers differ from each other.
        std::mt19937_64 rng(uint64_t(matchNumbers_.empty() ? 0 : matchNumbers_[0]) + 1);
        const int64_t start = s_.startNs.load();
        // Spread the clients' send times over one interval so they do not fire together.
        for (auto& c : conns_) c->nextSend = start + int64_t(rng() % uint64_t(interval));
        // One event for each connection is the most a wait can return. The extra place keeps the
        // count above zero, which epoll requires.
        std::vector<epoll_event> events(conns_.size() + 1);
        for (;;) {
            int64_t now = NowNs();
            if (now >= s_.drainEnd) break;
            // A worker holds whole matches, so it knows when every message it owes has come.
            if (now >= s_.sendEnd && stats.latencies.size() >= stats.expected) break;
            // The sleep ends at the earliest of the drain's end, the end of sending and the next
            // message due on an open connection.
            int64_t wake = s_.drainEnd;
            if (now < s_.sendEnd) {
                for (size_t i = 0; i < conns_.size(); ++i) {
                    Conn& c = *conns_[i];
                    if (c.closed) continue;
                    // The schedule is fixed: a late wake-up catches up instead of lowering the rate.
                    while (c.nextSend <= now && !c.closed) {
                        SendOne(i, i / size_t(o.perMatch));
                        c.nextSend += interval;
                    }
                    // After the loop above nextSend lies in the future, unless the connection was
                    // dropped in the middle of it.
                    wake = std::min(wake, c.nextSend);
                }
                // Waking at sendEnd lets the check for completed deliveries run without waiting
                // for another event.
                wake = std::min(wake, s_.sendEnd);
            }
            // The clock is read again because the sends took time. A due time that has already
            // passed becomes a wait of zero.
            int64_t waitNs = std::max<int64_t>(0, wake - NowNs());
            timespec ts{time_t(waitNs / 1000000000), long(waitNs % 1000000000)};
            int n = ::epoll_pwait2(epoll_, events.data(), int(events.size()), &ts, nullptr);
            // Kernels without epoll_pwait2 get the millisecond call instead. The wait is rounded
            // up, so 1,200,000 ns becomes 2 ms; rounding down would make the last fraction a busy
            // loop.
            if (n < 0 && errno == ENOSYS)
                n = ::epoll_wait(epoll_, events.data(), int(events.size()), int((waitNs + 999999) / 1000000));
            if (n < 0) {
                if (errno == EINTR) continue;
                // Ends this worker only. The others run to their own end, and main reports the
                // failure after joining them.
                s_.Fail(std::string("epoll: ") + std::strerror(errno));
                break;
            }
            for (int k = 0; k < n; ++k) {
                size_t i = size_t(events[size_t(k)].data.u64);
                Conn& c = *conns_[i];
                if (c.closed) continue;
                // Waiting bytes go first. The watch is then cleared once the buffer is empty.
                if (events[size_t(k)].events & EPOLLOUT) {
                    if (!Flush(c)) {
                        Drop(i, "write failed");
                        continue;
                    }
                    WatchWrite(i, c.outPos < c.out.size());
                }
                // Hang-ups and errors go through the read path too, where recv takes any data
                // still waiting and then gives the reason that Drop prints.
                if (events[size_t(k)].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) OnReadable(i);
            }
        }
    }

public:
    // After every worker is done: a socket closed early would make the server send leave
    // events while others still wait for their last messages.
    void CloseAll()
    {
        // Runs on the main thread after the joins, so it needs no lock. Descriptors of dropped
        // connections are closed here as well.
        for (auto& c : conns_)
            if (c->fd >= 0) ::close(c->fd);
        conns_.clear();
        if (epoll_ >= 0) ::close(epoll_);
        epoll_ = -1;
    }

private:

    // Only a reference, so the Shared object must outlive the worker.
    Shared& s_;
    std::vector<int> matchNumbers_;
    std::vector<std::unique_ptr<Conn>> conns_;
    std::vector<std::string> prefixes_;  // per match of this worker: the envelope up to the data
    int epoll_ = -1;
};

// User + system CPU seconds of a process, from /proc.
std::optional<double> CpuSeconds(int pid)
{
    // Pid 0 stands for this process.
    std::ifstream f("/proc/" + (pid ? std::to_string(pid) : std::string("self")) + "/stat");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The process name sits in parentheses and may itself hold spaces or a ')', so fields are
    // counted from the last one.
    auto close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    // Skips the parenthesis and the space after it, so the first field read is the state.
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int k = 3; k <= 15 && rest >> field; ++k) {
        if (k == 14) utime = std::strtoull(field.c_str(), nullptr, 10);
        if (k == 15) stime = std::strtoull(field.c_str(), nullptr, 10);
    }
    // The kernel counts in clock ticks: at 100 ticks a second, 250 ticks are 2.5 s.
    return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

// Resident memory of a process in KiB, from /proc; -1 when unreadable.
long long RssKb(int pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // strtoll skips the blanks after "VmRSS:" and stops at the unit. A process that has gone gives
    // no lines, and so -1.
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtoll(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Returns at once when the time has already passed.
void SleepUntil(int64_t ns)
{
    int64_t left = ns - NowNs();
    if (left > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(left));
}

}  // namespace

// Sets the workers up, publishes one timetable for all, samples CPU use at the window's edges, and
// merges the results after the joins. It returns 1 when setup or the run fails; bad options have
// already ended the process with 2.
int main(int argc, char** argv)
{
    Shared shared;
    shared.o = ParseOptions(argc, argv);
    const Options& o = shared.o;
    int matchCount = o.clients / o.perMatch;
    // Never more threads than matches, so no worker is left without one.
    int threads = std::min(o.threads, matchCount);

    std::vector<std::unique_ptr<Worker>> workers;
    for (int t = 0; t < threads; ++t) {
        std::vector<int> mine;
        // Matches are dealt out in turn: with 10 matches and 3 threads, worker 0 gets 0, 3, 6 and
        // 9, and worker 1 gets 1, 4 and 7.
        for (int m = t; m < matchCount; m += threads) mine.push_back(m);
        workers.push_back(std::make_unique<Worker>(shared, std::move(mine)));
    }
    // Taken before any client connects, as the baseline for the figure under load.
    const long long idleRss = o.pid ? RssKb(o.pid) : -1;
    int64_t setupStart = NowNs();
    std::vector<std::thread> running;
    for (auto& w : workers) running.emplace_back([&w] { w->Run(); });
    while (shared.setUp.load() < threads) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (shared.failed) {
        // Joined before the error is read, so no worker can still be writing it. Workers waiting
        // for the start see the flag and return.
        for (auto& t : running) t.join();
        std::cerr << "relay-load " << o.name << ": setup failed: " << shared.error << "\n";
        return 1;
    }
    std::fprintf(stderr, "relay-load %s: %d clients in %d matches ready in %.1f s\n", o.name.c_str(), o.clients,
                 matchCount, double(NowNs() - setupStart) / 1e9);

    auto seconds = [](double s) { return int64_t(s * 1e9); };
    // 50 ms ahead, which gives workers that poll every millisecond time to notice the start before
    // it comes.
    int64_t start = NowNs() + seconds(0.05);
    shared.windowStart = start + seconds(o.warmup);
    shared.windowEnd = shared.windowStart + seconds(o.seconds);
    // The tail is cut to the drain, so sending never outlasts the run. With the defaults the
    // window is 2 to 12 s after the start, sending ends at 12.5 s and the drain at 17 s.
    shared.sendEnd = shared.windowEnd + seconds(std::min(o.tail, o.drain));
    shared.drainEnd = shared.windowEnd + seconds(o.drain);
    // Must come last, because this store releases the workers and they read the four times above
    // without a lock.
    shared.startNs = start;

    SleepUntil(shared.windowStart);
    // Read at both edges of the window, so sign-in, warm-up and drain stay out of the CPU figures.
    auto targetCpu0 = o.pid ? CpuSeconds(o.pid) : std::nullopt;
    auto selfCpu0 = CpuSeconds(0);
    SleepUntil(shared.windowEnd);
    auto targetCpu1 = o.pid ? CpuSeconds(o.pid) : std::nullopt;
    auto selfCpu1 = CpuSeconds(0);
    // Sampled before the joins, while the clients are still connected and sending.
    const long long loadedRss = o.pid ? RssKb(o.pid) : -1;
    for (auto& t : running) t.join();
    for (auto& w : workers) w->CloseAll();
    if (shared.failed) {
        std::cerr << "relay-load " << o.name << ": run failed: " << shared.error << "\n";
        return 1;
    }

    Stats total;
    for (auto& w : workers) {
        auto& s = w->stats;
        total.latencies.insert(total.latencies.end(), s.latencies.begin(), s.latencies.end());
        total.sentInWindow += s.sentInWindow;
        total.receivedInWindow += s.receivedInWindow;
        total.expected += s.expected;
        total.disorder += s.disorder;
        total.foreign += s.foreign;
        total.malformed += s.malformed;
        total.closedEarly += s.closedEarly;
    }
    auto& lat = total.latencies;
    // pick uses a rank as an index, so the samples must be in ascending order.
    std::sort(lat.begin(), lat.end());
    uint64_t delivered = lat.size();
    // Percentiles are over every message owed, not only those that came: one still missing
    // at the end of the drain took longer than the drain, so such a rank is only a bound.
    uint64_t owed = std::max<uint64_t>(total.expected, delivered);
    auto pick = [&](double q) -> std::string {
        char text[32];
        if (owed == 0) return "0";
        // With 1000 owed, q = 0.99 gives rank 989. If only 980 came, that rank has no sample, and
        // with a drain of 5 s the text is ">5000".
        uint64_t rank = uint64_t(q * double(owed - 1));
        if (rank >= delivered) std::snprintf(text, sizeof text, ">%.0f", o.drain * 1000);
        else std::snprintf(text, sizeof text, "%.3f", double(lat[rank]) / 1e6);
        return text;
    };
    // Throughput is what arrived during the window: a relay that falls behind delivers its
    // backlog late, and that must not count as keeping up.
    double perSecond = double(total.receivedInWindow) / o.seconds;
    // Counts deliveries, not sends: 1000 clients at 10 a second in matches of 10 offer 1000 x 10 x
    // 9 = 90,000 a second.
    double offered = double(total.expected) / o.seconds;
    // The values are unsigned, so the comparison keeps a surplus of deliveries from wrapping round
    // to a huge loss.
    uint64_t lost = total.expected > delivered ? total.expected - delivered : 0;
    // Share of one core: 25 CPU seconds in a 10 s window are 250%. It is -1 when either sample is
    // missing, as for the target without --pid.
    auto cpuShare = [&](const std::optional<double>& a, const std::optional<double>& b) {
        return a && b ? 100.0 * (*b - *a) / o.seconds : -1.0;
    };
    double targetCpu = cpuShare(targetCpu0, targetCpu1);
    double selfCpu = cpuShare(selfCpu0, selfCpu1);

    // The percentiles are printed as text because they may carry the ">" of a bound, so a script
    // must not expect a plain number there.
    std::printf("result name=%s clients=%d matches=%d rate=%g window_s=%g sent=%llu expected=%llu delivered=%llu "
                "lost=%llu disorder=%llu foreign=%llu malformed=%llu closed=%llu offered_per_s=%.0f "
                "delivered_per_s=%.0f p50_ms=%s p90_ms=%s p99_ms=%s p999_ms=%s max_ms=%s "
                "target_cpu_pct=%.0f load_cpu_pct=%.0f target_idle_rss_kb=%lld target_rss_kb=%lld\n",
                o.name.c_str(), o.clients, matchCount, o.rate, o.seconds, (unsigned long long)total.sentInWindow,
                (unsigned long long)total.expected, (unsigned long long)delivered, (unsigned long long)lost,
                (unsigned long long)total.disorder, (unsigned long long)total.foreign,
                (unsigned long long)total.malformed, (unsigned long long)total.closedEarly, offered, perSecond,
                pick(0.50).c_str(), pick(0.90).c_str(), pick(0.99).c_str(), pick(0.999).c_str(), pick(1.0).c_str(),
                targetCpu, selfCpu, idleRss, loadedRss);
    std::fprintf(stderr,
                 "relay-load %s: %.0f msgs/s delivered of %.0f offered, p50 %s ms, p99 %s ms, max %s ms, "
                 "not arrived %llu, out of order %llu, target CPU %.0f%%, load CPU %.0f%%\n",
                 o.name.c_str(), perSecond, offered, pick(0.50).c_str(), pick(0.99).c_str(), pick(1.0).c_str(),
                 (unsigned long long)lost, (unsigned long long)total.disorder, targetCpu, selfCpu);
    // Lost, late or disordered messages do not change the exit code. A caller has to read them
    // from the result line.
    return 0;
}
