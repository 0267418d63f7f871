#pragma once
// `pardavel meta chat`: after the sign-in, the conversations and unseen counts from the main
// server, then every social socket event as it arrives, until standard input closes; with a
// recipient and a text, that message is sent once the socket has subscribed. The chat list is
// synchronised at the subscription and printed (name, last message, unseen count); with
// `read`, that conversation is then marked read.
#include <iosfwd>
#include <optional>
#include <string>

namespace App {

// 0 when input closed, 1 when the social server could not be reached or the lists not read.
int RunChatRoad(const std::optional<std::string>& to, const std::optional<std::string>& say, const std::optional<std::string>& read,
                std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace App
