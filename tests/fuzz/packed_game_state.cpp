// The game state a rejoining player receives and the backup of the state models. The first
// byte picks the decoder, the rest is its input:
//   0: a packed text (Base64 of gzip), unpacked and restored as a backup;
//   1: a backup text restored into a live game model;
//   2: a game-data text applied to a live game model, packed as the host would send it.
// A restore that succeeds must back up to a text that restores to the same text again; one
// that fails must leave the model's backup as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "match/commands/MatchSetupCommandData.h"
#include "match/engine/GameModel.h"
#include "match/engine/PackedGameData.h"
#include "match/engine/SendGameDataCommand.h"
#include "platform/core/Debug.h"

using namespace BoardGame::Logic;

namespace {

void CheckRestore(GameModel& model, const std::string& text)
{
    auto& state = model.gameStateDataManager;
    const std::string before = state.BackupAllData();
    if (!state.RestoreAllData(text)) {
        if (state.BackupAllData() != before) std::abort();  // a refused restore changed the model
        return;
    }
    const std::string once = state.BackupAllData();
    if (!state.RestoreAllData(once)) std::abort();
    if (state.BackupAllData() != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    if (size < 1) return 0;
    const int mode = data[0] % 3;
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

    GameModel model(data[0] & 0x80 ? MatchRuleSet::PolicyCard : MatchRuleSet::NightAndDay);
    switch (mode) {
    case 0: {
        auto unpacked = PackedGameData::Unpack(input);
        if (unpacked) CheckRestore(model, *unpacked);
        break;
    }
    case 1:
        CheckRestore(model, input);
        break;
    default: {
        BoardGame::Command::SendGameDataCommandData record;
        record.opCode = BoardGame::Command::OpCode::SendGameData;
        record.gameData = PackedGameData::Pack(input);
        record.backupData = PackedGameData::Pack(model.gameStateDataManager.BackupAllData());
        BoardGame::Command::SendGameDataCommand command(&model, record);
        const std::string before = model.gameStateDataManager.BackupAllData();
        const std::string players = [&] {
            BoardGame::Command::Json j = BoardGame::Command::Json::object();
            model.BackupData().ToJson(j);
            return j.dump();
        }();
        if (!command.Apply()) {
            BoardGame::Command::Json j = BoardGame::Command::Json::object();
            model.BackupData().ToJson(j);
            if (j.dump() != players || model.gameStateDataManager.BackupAllData() != before) std::abort();
        }
        break;
    }
    }
    return 0;
}
