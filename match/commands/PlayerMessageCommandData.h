#pragma once
// Records that clients build: a player message to the host, a reaction.
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "match/commands/CommandRecords.h"

namespace BoardGame::Command {

// message: the JSON text of the payload.
class MessageCommandData : public CommandDataOf<MessageCommandData> {
public:
    std::string message{};
    Logic::MessageOpcodes messageOpcode = Logic::MessageOpcodes::DoctorAction;

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("message", s.message);
        v("messageOpcode", s.messageOpcode);
    }
};

// ids: (aimed at, sender); react "0"/"1" an emoji, other text a sticker.
class SendReactCommandData : public CommandDataOf<SendReactCommandData> {
public:
    std::pair<int, int> ids{};
    std::string react{};

    using CommandDataOf::CommandDataOf;

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("ids", s.ids);
        v("react", s.react);
    }
};

}  // namespace BoardGame::Command
