// A written match history as `pardavel replay` reads it: whatever the text, the reader never
// throws and answers either with the first bad record or with commands that each decode, whose
// numbers rise, with the set-up first and once, the end only last and a seat count the rule
// set seats.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/OfflineMatch.h"
#include "foundation/JsonSerializer.h"
#include "match/commands/CommandRegistry.h"
#include "match/rules/RulesAssets.h"
#include "platform/core/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::optional<BoardGame::Logic::RulesAssets> assets = [] {
        Platform::Debug::SetStderrSink(false);
        auto loaded = BoardGame::Logic::RulesAssets::Load(App::AssetsFolder(""));
        if (!loaded) std::abort();  // the shipped configuration must load
        return loaded;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const App::ReadHistory read = App::ReadHistoryText(text, *assets);
    if (!read.error.empty()) {
        if (!read.texts.empty()) std::abort();  // nothing to replay beside an error
        return 0;
    }
    if (read.texts.empty() || App::SeatCountError(*assets, read.policyCard, read.players) != "") std::abort();
    int last = 0;
    for (size_t i = 0; i < read.texts.size(); ++i) {
        auto parsed = Foundation::JsonSerializer::Parse(read.texts[i]);
        if (!parsed || !parsed.value->is_object() || !(*parsed.value)["opCode"].is_number_integer()) std::abort();
        const int op = (*parsed.value)["opCode"].get<int>();
        auto decoded = BoardGame::Command::CommandRegistry::Decode(op, read.texts[i]);
        if (!decoded || decoded->commandNumber <= last) std::abort();
        last = decoded->commandNumber;
        if ((op == 0) != (i == 0)) std::abort();
        if (op == 41 && i + 1 != read.texts.size()) std::abort();
    }
    return 0;
}
