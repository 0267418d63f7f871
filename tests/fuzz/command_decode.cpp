// Command texts by opcode: the first byte is the wire opcode, the rest the received text.
// Whatever decodes must encode to a text that decodes again to the same text. A first byte of
// 255 hands the rest to an agent's history decoder as one stored record instead.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "match/commands/CommandRegistry.h"
#include "match/engine/AgentCommandRouter.h"
#include "match/engine/CommandInvoker.h"
#include "match/engine/GameModel.h"
#include "match/engine/OfflineMessageBus.h"
#include "platform/core/Debug.h"

using BoardGame::Command::CommandRegistry;

namespace {

// One client agent without a bus, reused across inputs.
struct HistoryAgent {
    BoardGame::Logic::GameModel model;
    EssentialServices::Network::OfflineMatchStateNetworkModel network{nullptr, 1};
    BoardGame::Logic::CommandInvoker invoker{false};
    BoardGame::Logic::AgentCommandRouter router{model, network, invoker, 1};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    if (size < 1) return 0;
    const int opCode = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (opCode == 255) {
        static HistoryAgent agent;
        const int queued = agent.router.DecodeHistoryCommand({std::string(text)});
        if (queued < 0 || queued > 1 || agent.model.commandManager.QueuedCount() != static_cast<size_t>(queued))
            std::abort();
        agent.model.commandManager.Clear();
        return 0;
    }

    auto decoded = CommandRegistry::Decode(opCode, text);
    if (!decoded) return 0;
    if (static_cast<int>(decoded->opCode) != opCode) std::abort();

    auto first = CommandRegistry::Encode(*decoded);
    if (!first) std::abort();
    auto again = CommandRegistry::Decode(opCode, *first);
    if (!again) std::abort();
    auto second = CommandRegistry::Encode(*again);
    if (!second || *second != *first) std::abort();
    return 0;
}
