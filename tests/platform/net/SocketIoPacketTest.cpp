/*
 * Checks the text form of Socket.IO packets and of the Engine.IO handshake in both directions,
 * with no network involved. Decode yields an empty result for bad input rather than throwing, so
 * each test asserts the result before reading through it.
 */
#include <gtest/gtest.h>

#include "platform/net/SocketIoPacket.h"

namespace {

using namespace Platform::Net;

TEST(SocketIoPacketTest, DecodesTheServersPackets)
{
    // The text reads as type 2, namespace "/chat" up to the comma, id 17, then the JSON data.
    // Without a namespace the default is "/".
    auto event = SocketIoPacket::Decode(R"(2/chat,17["in_game_chat",{"id":"x"}])");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, SocketIoType::Event);
    EXPECT_EQ(event->nsp, "/chat");
    EXPECT_EQ(event->id, 17u);
    EXPECT_EQ((*event->data)[0], "in_game_chat");

    auto connect = SocketIoPacket::Decode(R"(0{"sid":"abc"})");
    ASSERT_TRUE(connect);
    EXPECT_EQ(connect->nsp, "/");
    EXPECT_FALSE(connect->id);

    // The first digit is the type and the rest is the id, so this is type 3 with id 5.
    auto ack = SocketIoPacket::Decode("35[]");
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->id, 5u);

    auto bare = SocketIoPacket::Decode("1/chat");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->type, SocketIoType::Disconnect);
    EXPECT_EQ(bare->nsp, "/chat");

    auto handshake = EngineIoHandshake::Decode(R"({"sid":"s1","upgrades":[],"pingInterval":300,"pingTimeout":200,"maxPayload":1000})");
    ASSERT_TRUE(handshake);
    EXPECT_EQ(handshake->pingIntervalMs, 300);
    EXPECT_EQ(handshake->pingTimeoutMs, 200);
}

TEST(SocketIoPacketTest, RefusesMalformedPackets)
{
    for (const char* text : {"", "9", "2", "2{}", "2[]", "2[1]", "2[\"a\"", "3[]", "35{}", "0[1]", "1{}",
                             "299999999999999999999999[\"a\"]", "51[\"a\"]", "5x-[\"a\"]"})
        EXPECT_FALSE(SocketIoPacket::Decode(text)) << text;
    // Balanced and otherwise valid JSON, so only its 200 levels of nesting can cause the refusal.
    std::string deep = "2[\"a\"," + std::string(200, '[') + std::string(200, ']') + "]";
    EXPECT_FALSE(SocketIoPacket::Decode(deep));
    for (const char* text : {"", "{}", R"({"sid":""})", R"({"sid":"a","pingInterval":-1,"pingTimeout":5})", R"({"sid":"a"})"})
        EXPECT_FALSE(EngineIoHandshake::Decode(text)) << text;
}

TEST(SocketIoPacketTest, EncodesWhatItDecodes)
{
    SocketIoPacket p{SocketIoType::Event, "/", 3, SioJson::array({"chat", SioJson{{"message", "سلام"}}})};
    EXPECT_EQ(p.Encode(), R"(23["chat",{"message":"سلام"}])");
    auto back = SocketIoPacket::Decode(p.Encode());
    ASSERT_TRUE(back);
    // Compares the encoded text, which covers type, namespace, id and data in one check.
    EXPECT_EQ(back->Encode(), p.Encode());
    SocketIoPacket connect{SocketIoType::Connect, "/chat", std::nullopt, SioJson{{"token", "t"}}};
    EXPECT_EQ(connect.Encode(), R"(0/chat,{"token":"t"})");
    // Text that is not UTF-8 does not throw on the way out.
    SocketIoPacket bad{SocketIoType::Event, "/", std::nullopt, SioJson::array({"chat", std::string("\xff\xfe")})};
    EXPECT_NO_THROW(bad.Encode());
}

}  // namespace
