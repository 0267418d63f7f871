#pragma once
// The two commands a player, not the host, builds: a message to the host (answers and
// requests) and a reaction shown on every screen. Both go to every agent; only the host
// turns a message into a step of the match, and only after it has checked who sent it.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "foundation/JsonSerializer.h"
#include "match/commands/CommandJson.h"
#include "match/commands/PlayerMessageCommandData.h"
#include "match/engine/BasicCommand.h"
#include "match/rules/PlayerRole.h"

namespace BoardGame::Logic {
class GameModel;
}  // namespace BoardGame::Logic

namespace BoardGame::Command {

// The JSON text of a payload: records, pairs and triples (Item1..Item3), ints, enums.
template <typename T>
std::string ToPayloadText(const T& value)
{
    return EncodeValue(value).dump();
}
inline std::string ToPayloadText(const Logic::MayorAbilityData& value)
{
    Json j = Json::object();
    value.ToJson(j);
    return j.dump();
}

// Reads a payload strictly; nullopt on any fault (bad JSON, missing or mistyped member).
template <typename T>
std::optional<T> FromPayloadText(const std::string& text)
{
    auto parsed = Foundation::JsonSerializer::Parse(text, 64 * 1024);
    if (!parsed) return std::nullopt;
    T value{};
    try {
        DecodeValue(*parsed.value, value, "message");
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return value;
}
template <>
inline std::optional<Logic::MayorAbilityData> FromPayloadText<Logic::MayorAbilityData>(const std::string& text)
{
    auto parsed = Foundation::JsonSerializer::Parse(text, 64 * 1024);
    Logic::MayorAbilityData value;
    if (!parsed || !value.FromJson(*parsed.value)) return std::nullopt;
    return value;
}

class MessageCommand : public BasicCommand<MessageCommandData> {
public:
    // Sending form: numbers from the local command manager, the payload already as text.
    MessageCommand(int commandNumber, int dayNumber, int receiveCommandNumber, Logic::GameModel* model,
                   std::string message, Logic::MessageOpcodes kind);
    // Receiving form (the host's decoder).
    MessageCommand(Logic::GameModel* model, MessageCommandData record, int senderLogicalId);

    void Execute() override;
    bool HasHostTimeout() const override { return false; }
    std::string GetCommandName() const override { return "MessageCommand"; }

    const MessageCommandData& GetMessageCommandData() const { return data; }
    int SenderLogicalId() const { return senderLogicalId_; }


    // An accepted message goes to the rule set's StrategyActionManager and from there to the
    // rule set's handler of its kind. A dispatch bound here takes their place (a test that
    // counts what passed the checks); a model with neither logs it and starts nothing.
    using Dispatch = std::function<void(const MessageCommandData& message, int senderId)>;
    static void BindDispatch(Logic::GameModel& model, Dispatch dispatch);
    static void UnbindDispatch(Logic::GameModel& model);

private:
    int senderLogicalId_;
};

class SendReactCommand : public BasicCommand<SendReactCommandData> {
public:
    // ids: (aimed at, sender).
    SendReactCommand(int commandNumber, int dayNumber, int receiveCommandNumber, Logic::GameModel* model,
                     std::string react, std::pair<int, int> ids);
    SendReactCommand(Logic::GameModel* model, SendReactCommandData record, int senderLogicalId);

    void Execute() override;
    bool HasHostTimeout() const override { return false; }
    std::string GetCommandName() const override { return "SendReactCommand"; }
    int SenderLogicalId() const { return senderLogicalId_; }

    // "0" and "1" are the two emoji; any other text names a sticker.
    static bool IsSticker(const std::string& react) { return react != "0" && react != "1"; }

private:
    int senderLogicalId_;
};

}  // namespace BoardGame::Command
