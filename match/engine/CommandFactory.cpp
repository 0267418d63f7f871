#include "match/engine/CommandFactory.h"

#include <map>
#include <mutex>

#include "match/commands/CommandRegistry.h"
#include "platform/core/Debug.h"

namespace BoardGame::Logic {

namespace {

std::map<int, CommandFactory::Maker>& Makers()
{
    static std::map<int, CommandFactory::Maker> makers;
    return makers;
}

std::mutex& MakersMutex()
{
    static std::mutex m;
    return m;
}

// The engine's own kind: 44 does nothing.
const bool kEmptyRegistered = [] {
    CommandFactory::Register(Command::OpCode::EmptyCommand,
                             [](GameModel& model, std::unique_ptr<Command::CommandData> record, int) -> CommandPtr {
                                 Command::EmptyCommandData data;
                                 static_cast<Command::CommandData&>(data) = *record;
                                 return std::make_shared<Command::EmptyCommand>(&model, data);
                             });
    return true;
}();

}  // namespace

CommandFactory::Maker CommandFactory::Register(Command::OpCode opCode, Maker maker)
{
    std::lock_guard lock(MakersMutex());
    Maker& slot = Makers()[static_cast<int>(opCode)];
    Maker previous = std::move(slot);
    slot = std::move(maker);
    if (!slot) Makers().erase(static_cast<int>(opCode));
    return previous;
}

void CommandFactory::Unregister(Command::OpCode opCode)
{
    std::lock_guard lock(MakersMutex());
    Makers().erase(static_cast<int>(opCode));
}

bool CommandFactory::Has(Command::OpCode opCode)
{
    std::lock_guard lock(MakersMutex());
    return Makers().count(static_cast<int>(opCode)) > 0;
}

CommandPtr CommandFactory::Create(GameModel& model, int opCode, std::string_view text, int senderLogicalId)
{
    (void)kEmptyRegistered;
    auto record = Command::CommandRegistry::Decode(opCode, text);
    if (!record) return nullptr;  // the registry logged why
    Maker maker;
    {
        std::lock_guard lock(MakersMutex());
        auto it = Makers().find(opCode);
        if (it != Makers().end()) maker = it->second;
    }
    if (!maker) {
        Platform::Debug::LogWarning("[CommandFactory] opcode " + std::to_string(opCode) +
                                    " has no command class here; not executed");
        return nullptr;
    }
    try {
        return maker(model, std::move(record), senderLogicalId);
    } catch (const std::exception& e) {
        Platform::Debug::LogError("[CommandFactory] opcode " + std::to_string(opCode) + " (" +
                                  std::to_string(text.size()) + " bytes) could not be built: " + e.what());
        return nullptr;
    }
}

}  // namespace BoardGame::Logic
