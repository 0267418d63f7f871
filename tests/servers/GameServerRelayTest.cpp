// The relay under bursts and hostile peers: every member gets every message of every sender,
// whole and in send order; a peer that stops reading is cut off without holding up the others;
// what one session may hold or send on the server is bounded.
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
    // These tests send bursts far above a match's rate on purpose.
    void Configure(Servers::GameServer::GameServerOptions& o) override { o.matchDataPerSecond = 0; }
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
    // A session token for a player that talks to the server on a raw socket.
    std::string RawPlayerToken(const std::string& device, const std::string& name)
    {
        GameServerClient signIn(ClientSettings());
        auto session = SignIn(signIn, device, name);
        EXPECT_TRUE(session.IsOk()) << session.Error();
        return session ? session.Value().token : "";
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
    RawClient behind;
    ASSERT_TRUE(behind.Open(options_.port, RawPlayerToken("device-behind-0001", "behind___abc12")));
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

// A sender, a reader and a peer that joins and never reads: `count` messages of `size` bytes
// reach the reader whole and in order, the stuck peer is cut off with a log line, and the
// server goes on serving.
class GameServerStuckPeerTest : public GameServerRelayTest {
protected:
    void StuckPeerIsCutOff(int count, size_t size)
    {
        Peer& sender = AddPeer("sender");
        Peer& reader = AddPeer("reader");
        std::string matchId = Gather({&sender, &reader});
        ASSERT_FALSE(matchId.empty());

        RawClient stuck;
        ASSERT_TRUE(stuck.Open(options_.port, RawPlayerToken("device-stuck-0001", "stuck___abc12")));
        ASSERT_TRUE(stuck.SendText(R"({"cid":"1","match_join":{"match_id":")" + matchId + R"("}})"));
        ASSERT_TRUE(PumpUntil([&] { return !reader.presenceEvents.empty(); }));

        Platform::LogCapture log;
        for (int i = 0; i < count; ++i) ASSERT_TRUE(sender.client->SendMatchState(matchId, 400, Payload("s", i, size), {}));
        ASSERT_TRUE(PumpUntil([&] { return reader.data.size() >= size_t(count); }, 30)) << reader.data.size() << " arrived";
        for (int i = 0; i < count; ++i) ASSERT_EQ(reader.data[size_t(i)].data, Payload("s", i, size)) << i;

        bool cutOff = false;
        for (const auto& line : log.Lines()) cutOff |= line.text.find("peer too slow") != std::string::npos;
        EXPECT_TRUE(cutOff);
        std::optional<Platform::Result<bool>> pong;
        reader.client->Ping([&](Platform::Result<bool> r) { pong = std::move(r); });
        ASSERT_TRUE(PumpUntil([&] { return pong.has_value(); }));
        EXPECT_TRUE(pong->IsOk());
    }
};

class GameServerOneWriterTest : public GameServerStuckPeerTest {
protected:
    // One writer for every connection: a write that waited for the stuck peer would hold up
    // the others.
    void Configure(Servers::GameServer::GameServerOptions& o) override
    {
        GameServerRelayTest::Configure(o);
        o.writerThreads = 1;
    }
};

TEST_F(GameServerOneWriterTest, PeerThatStopsReadingIsClosedAndOthersKeepReceiving)
{
    // More messages than a peer may have waiting, of a size that fills the socket buffers soon.
    StuckPeerIsCutOff(8000, 1500);
}

class GameServerByteCapTest : public GameServerStuckPeerTest {
protected:
    void Configure(Servers::GameServer::GameServerOptions& o) override
    {
        GameServerRelayTest::Configure(o);
        o.maxOutboxBytes = size_t(1) << 20;
    }
};

TEST_F(GameServerByteCapTest, PeerThatNeverReadsIsClosedByBytesLongBeforeTheMessageCap)
{
    // 6 MiB in 100 messages: far below the message cap, far above the byte cap and the socket buffers.
    StuckPeerIsCutOff(100, 64000);
}

// Sends raw bytes on a fresh connection and returns the first answer line.
std::string RawRequest(uint16_t port, const std::string& request)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
        while (answer.find("\r\n") == std::string::npos) {
            pollfd p{fd, POLLIN, 0};
            char chunk[512];
            if (::poll(&p, 1, 5000) <= 0) break;
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0) break;
            answer.append(chunk, size_t(n));
        }
    }
    ::close(fd);
    return answer.substr(0, answer.find("\r\n"));
}

TEST_F(GameServerRelayTest, RefusedUpgradesWithAValidTokenLeaveNoSession)
{
    Peer& p = AddPeer("p");
    auto before = server_->CurrentLoad();
    ASSERT_EQ(before.sessions, 1u);
    // An upgrade without its key: the token is good, the handshake is not.
    std::string request = "GET /ws?token=" + Platform::Net::UrlEncode(p.session.token) +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Sec-WebSocket-Version: 13\r\n\r\n";
    for (int i = 0; i < 50; ++i) {
        std::string answer = RawRequest(options_.port, request);
        ASSERT_EQ(answer.find("HTTP/1.1 101"), std::string::npos) << answer;
    }
    EXPECT_EQ(server_->CurrentLoad().sessions, before.sessions);
}

TEST_F(GameServerRelayTest, ServerOpcodesFromAClientAreNotRelayed)
{
    Peer& a = AddPeer("a");
    Peer& b = AddPeer("b");
    std::string matchId = Gather({&a, &b});
    for (int op : {9090, 143, 199, 185, 6969, 6970, 173, 251}) ASSERT_TRUE(a.client->SendMatchState(matchId, op, "[]", {}));
    ASSERT_TRUE(a.client->SendMatchState(matchId, 400, "marker", {}));
    ASSERT_TRUE(PumpUntil([&] { return !b.data.empty(); }));
    PumpFor(0.05);
    ASSERT_EQ(b.data.size(), 1u) << "opcode " << b.data[0].opCode << " was relayed";
    EXPECT_EQ(b.data[0].data, "marker");
}

class GameServerSessionCapTest : public GameServerRelayTest {
protected:
    void Configure(Servers::GameServer::GameServerOptions& o) override
    {
        GameServerRelayTest::Configure(o);
        o.maxMatchesPerSession = 3;
        o.emptyRoomSeconds = 0.2;
    }
    Platform::Result<std::string> Call(Peer& p, const std::string& id, const std::string& payload)
    {
        std::optional<Platform::Result<std::string>> r;
        p.client->Rpc(id, payload, [&](Platform::Result<std::string> x) { r = std::move(x); });
        EXPECT_TRUE(PumpUntil([&] { return r.has_value(); }));
        return r.value_or(Platform::Result<std::string>::Failure("no answer"));
    }
    bool Alive(Peer& p, const std::string& matchId)
    {
        return Call(p, "get_match_alive", GsJson{{"match_id", matchId}}.dump()).Value() == R"({"is_alive":true})";
    }
};

TEST_F(GameServerSessionCapTest, RoomsAndRelayedMatchesAreCappedPerSessionAndEmptyRoomsExpire)
{
    Peer& p = AddPeer("p");
    Peer& other = AddPeer("other");
    const std::string room = R"({"roomSize":2})";
    auto first = Call(p, "create_room", room);
    ASSERT_TRUE(first.IsOk());
    std::string kept = (*GameServerCodec::Parse(Call(p, "create_room", room).Value()))["match_id"];
    ASSERT_TRUE(Join(other, kept).IsOk());
    std::optional<Platform::Result<MatchInfo>> relayed;
    p.client->CreateMatch([&](Platform::Result<MatchInfo> r) { relayed = std::move(r); });
    ASSERT_TRUE(PumpUntil([&] { return relayed.has_value(); }));
    ASSERT_TRUE(relayed->IsOk());
    // The cap counts both kinds; another session has its own.
    auto refused = Call(p, "create_room", room);
    EXPECT_FALSE(refused.IsOk());
    EXPECT_NE(refused.Error().find("Too many open matches"), std::string::npos) << refused.Error();
    relayed.reset();
    p.client->CreateMatch([&](Platform::Result<MatchInfo> r) { relayed = std::move(r); });
    ASSERT_TRUE(PumpUntil([&] { return relayed.has_value(); }));
    EXPECT_FALSE(relayed->IsOk());
    EXPECT_TRUE(Call(other, "create_room", room).IsOk());

    // The room nobody joined expires and frees its place; the one with a member stays.
    std::string empty = (*GameServerCodec::Parse(first.Value()))["match_id"];
    ASSERT_TRUE(PumpUntil([&] { return !Alive(p, empty); }, 5));
    EXPECT_TRUE(Alive(p, kept));
    EXPECT_TRUE(Call(p, "create_room", room).IsOk());
}

class GameServerRateTest : public GameServerRelayTest {
protected:
    void Configure(Servers::GameServer::GameServerOptions& o) override
    {
        o.matchDataPerSecond = 20;
        o.matchDataBurst = 20;
    }
};

TEST_F(GameServerRateTest, MatchDataAboveTheRateIsDroppedAndLoggedThenFlowsAgain)
{
    Peer& a = AddPeer("a");
    Peer& b = AddPeer("b");
    std::string matchId = Gather({&a, &b});
    Platform::LogCapture log;
    constexpr size_t kBurst = 300;
    for (size_t i = 0; i < kBurst; ++i) ASSERT_TRUE(a.client->SendMatchState(matchId, 400, "burst", {}));
    ASSERT_TRUE(a.client->SendMatchState(matchId, 401, "", {}));
    // Each marker is sent on a later frame; one gets through once the bucket refills.
    ASSERT_TRUE(PumpUntil([&] {
        bool marked = false;
        for (const auto& m : b.data) marked |= m.opCode == 402;
        if (!marked) a.client->SendMatchState(matchId, 402, "", {});
        return marked;
    }, 10));
    size_t burst = 0;
    for (const auto& m : b.data) burst += m.opCode == 400;
    EXPECT_GE(burst, 20u) << "the burst allowance was not served";
    EXPECT_LT(burst, kBurst) << "nothing was dropped";
    size_t logged = 0;
    for (const auto& line : log.Lines()) logged += line.text.find("sends match data too fast") != std::string::npos;
    EXPECT_GE(logged, 1u);
    EXPECT_LT(logged, 10u) << "a drop log line per message, not per second";
}

}  // namespace
