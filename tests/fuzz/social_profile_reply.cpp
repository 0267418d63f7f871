// The main server's social replies: profiles, friend lists, chat pages, summaries, reports.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "meta/social/SocialServerManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Features::Social;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Json reply = Json::parse(text, nullptr, false);
    if (reply.is_discarded()) return 0;
    (void)SocialProfilesDeserializer::GetDeserializedProfile(reply);
    // A reply of the wrong shape as a whole fails its request (the readers throw).
    auto attempt = [&](auto read) {
        try {
            (void)read(reply);
        } catch (const std::runtime_error&) {
        }
    };
    attempt(ReadSocialUsersList);
    attempt(ReadFriendRequestList);
    attempt(ReadAcceptedFriend);
    attempt(ReadAllChats);
    attempt(ReadConversations);
    attempt(ReadSummary);
    attempt(ReadReadChats);
    attempt(ReadChatReport);
    return 0;
}
