// The relay under bursts: every member gets every message of every sender, whole and in
// send order, and a peer that stops reading is cut off without holding up the others.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>

#include "platform/core/Debug.h"
#include "platform/net/Url.h"
#include "tests/servers/GameServerTestSupport.h"

using namespace GameServerTesting;

namespace {

// "<sender>:<sequence>:" and filler up to `size` bytes.
std::string Payload(const std::string& sender, int sequence, size_t size)
{
    std::string text = sender + ":" + std::to_string(sequence) + ":";
    while (text.size() < size) text += char('a' + text.size() % 26);
    return text;
}

class GameServerRelayTest : public GameServerFixture {
protected:
    // Everyone in one relayed match; returns its id.
    std::string Gather(const std::vector<Peer*>& members)
    {
        std::optional<Platform::Result<MatchInfo>> created;
        members[0]->client->CreateMatch([&](Platform::Result<MatchInfo> r) { created = std::move(r); });
        EXPECT_TRUE(PumpUntil([&] { return created.has_value(); }));
        if (!created || !created->IsOk()) return "";
        std::string matchId = created->Value().matchId;
        for (size_t i = 1; i < members.size(); ++i) EXPECT_TRUE(Join(*members[i], matchId).IsOk());
        return matchId;
    }
};

TEST_F(GameServerRelayTest, BurstsFromSeveralSendersArriveWholeAndInOrder)
{
    Peer& a = AddPeer("a");
    Peer& b = AddPeer("b");
    Peer& c = AddPeer("c");
    std::string matchId = Gather({&a, &b, &c});
    ASSERT_FALSE(matchId.empty());

    // Sizes cross the frame header's length forms; the sends interleave without pumping, so
    // they pile up in the server's queues.
    constexpr int kCount = 600;
    auto sizeOf = [](int i) { return i % 50 == 7 ? size_t(70000) : size_t(20 + (i * 37) % 300); };
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(a.client->SendMatchState(matchId, 400, Payload("a", i, sizeOf(i)), {}));
        ASSERT_TRUE(b.client->SendMatchState(matchId, 400, Payload("b", i, sizeOf(i)), {}));
    }
    ASSERT_TRUE(PumpUntil([&] { return c.data.size() >= 2 * kCount && a.data.size() >= kCount && b.data.size() >= kCount; },
                          20));
    PumpFor(0.1);

    auto check = [&](const Peer& receiver, const std::map<std::string, std::string>& senders) {
        std::map<std::string, int> next;
        for (const auto& m : receiver.data) {
            ASSERT_TRUE(m.presence.has_value());
            auto sender = senders.find(m.presence->userId);
            ASSERT_NE(sender, senders.end()) << "a message from outside or the receiver's own";
            int& sequence = next[sender->second];
            EXPECT_EQ(m.data, Payload(sender->second, sequence, sizeOf(sequence)));
            ++sequence;
        }
        for (const auto& [id, name] : senders) EXPECT_EQ(next[name], kCount) << name;
    };
    check(c, {{a.session.userId, "a"}, {b.session.userId, "b"}});
    check(a, {{b.session.userId, "b"}});
    check(b, {{a.session.userId, "a"}});
}

// A websocket client on a plain socket with a small receive buffer, so that the server's
// writes to it back up as soon as it stops reading; it reads only when told to.
class RawClient {
public:
    ~RawClient()
    {
        if (fd_ >= 0) ::close(fd_);
    }

    bool Open(uint16_t port, const std::string& token)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int small = 4096;
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
        std::string request = "GET /ws?token=" + Platform::Net::UrlEncode(token) +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
        if (!SendAll(request)) return false;
        // Reads the answer byte by byte so that nothing after it is taken off the socket.
        std::string answer;
        while (answer.find("\r\n\r\n") == std::string::npos) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) return false;
            char ch;
            if (::recv(fd_, &ch, 1, 0) != 1) return false;
            answer += ch;
        }
        return answer.rfind("HTTP/1.1 101", 0) == 0;
    }

    // One masked text frame (the mask is zero: the bytes go as they are).
    bool SendText(const std::string& text)
    {
        std::string frame;
        frame += char(0x81);
        if (text.size() < 126) {
            frame += char(0x80 | text.size());
        } else {
            frame += char(0x80 | 126);
            frame += char(text.size() >> 8);
            frame += char(text.size() & 0xFF);
        }
        frame.append(4, '\0');
        return SendAll(frame + text);
    }

    // The text of the next `count` messages (unfragmented text frames, as the server sends).
    std::vector<std::string> ReadTexts(size_t count, int timeoutMs = 20000)
    {
        std::vector<std::string> texts;
        while (texts.size() < count) {
            size_t used = TakeFrame(texts);
            if (used) {
                buffer_.erase(0, used);
                continue;
            }
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, timeoutMs) <= 0) break;
            char chunk[65536];
            ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            buffer_.append(chunk, size_t(n));
        }
        return texts;
    }

private:
    // Bytes of one whole frame at the front of buffer_ (its text added), 0 when incomplete.
    size_t TakeFrame(std::vector<std::string>& texts)
    {
        if (buffer_.size() < 2) return 0;
        auto byte = [&](size_t i) { return uint64_t(uint8_t(buffer_[i])); };
        uint64_t length = byte(1) & 0x7F;
        size_t head = 2;
        if (length == 126) {
            if (buffer_.size() < 4) return 0;
            length = byte(2) << 8 | byte(3);
            head = 4;
        } else if (length == 127) {
            if (buffer_.size() < 10) return 0;
            length = 0;
            for (size_t i = 0; i < 8; ++i) length = length << 8 | byte(2 + i);
            head = 10;
        }
        if (buffer_.size() < head + length) return 0;
        EXPECT_EQ(byte(0), 0x81u) << "one final text frame per message";
        texts.push_back(buffer_.substr(head, length));
        return head + length;
    }

    bool SendAll(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }

    int fd_ = -1;
    std::string buffer_;
};

// The decoded payload of a match_data envelope, or what was wrong with it.
std::string MatchDataOf(const std::string& text)
{
    auto envelope = GameServerCodec::Parse(text);
    if (!envelope || !envelope->contains("match_data")) return "not match data: " + text.substr(0, 80);
    auto data = GameServerCodec::DecodeBase64Loose(GameServerCodec::StringOr((*envelope)["match_data"], "data"));
    return data ? *data : "bad base64";
}

TEST_F(GameServerRelayTest, PeerThatFallsBehindGetsEverythingOnceItReads)
{
    Peer& sender = AddPeer("sender");
    std::string matchId = Gather({&sender});
    ASSERT_FALSE(matchId.empty());
    GameServerClient signIn(ClientSettings());
    auto session = SignIn(signIn, "device-behind-0001", "behind___abc12");
    ASSERT_TRUE(session.IsOk()) << session.Error();
    RawClient behind;
    ASSERT_TRUE(behind.Open(options_.port, session.Value().token));
    ASSERT_TRUE(behind.SendText(R"({"cid":"1","match_join":{"match_id":")" + matchId + R"("}})"));
    auto joined = behind.ReadTexts(1);
    ASSERT_EQ(joined.size(), 1u);
    ASSERT_NE(joined[0].find("\"match\""), std::string::npos) << joined[0];

    // Far more than the socket buffers hold, fewer messages than a peer may have waiting:
    // the server's writes stop part-way through frames and resume once the peer reads.
    constexpr int kCount = 1500;
    auto sizeOf = [](int i) { return i % 100 == 3 ? size_t(200000) : size_t(3000 + i % 7); };
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(sender.client->SendMatchState(matchId, 400, Payload("s", i, sizeOf(i)), {}));
    PumpFor(1.0);
    auto texts = behind.ReadTexts(kCount);
    ASSERT_EQ(texts.size(), size_t(kCount));
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(MatchDataOf(texts[size_t(i)]), Payload("s", i, sizeOf(i))) << i;
}

class GameServerStuckPeerTest : public GameServerRelayTest {
protected:
    // One writer for every connection: a write that waited for the stuck peer would hold up
    // the others.
    void Configure(Servers::GameServer::GameServerOptions& o) override { o.writerThreads = 1; }
};

TEST_F(GameServerStuckPeerTest, PeerThatStopsReadingIsClosedAndOthersKeepReceiving)
{
    Peer& sender = AddPeer("sender");
    Peer& reader = AddPeer("reader");
    std::string matchId = Gather({&sender, &reader});
    ASSERT_FALSE(matchId.empty());

    GameServerClient signIn(ClientSettings());
    auto stuckSession = SignIn(signIn, "device-stuck-0001", "stuck___abc12");
    ASSERT_TRUE(stuckSession.IsOk()) << stuckSession.Error();
    RawClient stuck;
    ASSERT_TRUE(stuck.Open(options_.port, stuckSession.Value().token));
    ASSERT_TRUE(stuck.SendText(R"({"cid":"1","match_join":{"match_id":")" + matchId + R"("}})"));
    ASSERT_TRUE(PumpUntil([&] { return !reader.presenceEvents.empty(); }));

    Platform::LogCapture log;
    // More messages than a peer may have waiting, of a size that fills the socket buffers soon.
    constexpr int kCount = 8000;
    for (int i = 0; i < kCount; ++i) ASSERT_TRUE(sender.client->SendMatchState(matchId, 400, Payload("s", i, 1500), {}));
    ASSERT_TRUE(PumpUntil([&] { return reader.data.size() >= kCount; }, 30)) << reader.data.size() << " arrived";
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(reader.data[size_t(i)].data, Payload("s", i, 1500)) << i;

    bool cutOff = false;
    for (const auto& line : log.Lines()) cutOff |= line.text.find("peer too slow") != std::string::npos;
    EXPECT_TRUE(cutOff);
    // The server goes on serving.
    std::optional<Platform::Result<bool>> pong;
    reader.client->Ping([&](Platform::Result<bool> r) { pong = std::move(r); });
    ASSERT_TRUE(PumpUntil([&] { return pong.has_value(); }));
    EXPECT_TRUE(pong->IsOk());
}

}  // namespace
