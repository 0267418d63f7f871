/*
 * Carries a running match from the host to one rejoining player. Build packs the model's game data
 * and its state backup as two separate texts. On the receiving side Execute checks the addressee
 * and calls Apply, which replaces the model's state from both texts or refuses them. After a
 * success the order counts: outdated parked commands are dropped first, then pending mode ends,
 * and the screen is drawn last from the restored model.
 */
#include "match/engine/SendGameDataCommand.h"

#include "match/engine/MatchServices.h"

#include "foundation/ApplicationSeams.h"
#include "match/commands/CommandRegistry.h"
#include "match/engine/CommandFactory.h"
#include "match/engine/CommandFlow.h"
#include "match/engine/CommandInvoker.h"
#include "match/engine/GameModel.h"
#include "match/engine/PackedGameData.h"
#include "match/engine/PlayerController.h"
#include "match/ports/ICommonPort.h"
#include "platform/core/Debug.h"

namespace BoardGame::Command {

using Logic::GameModel;
using Logic::PackedGameData;
using Platform::Debug;

// Both packed parts are needed on the other side, since Apply refuses the command when either
// cannot be unpacked. The voice room and the user id travel beside them as plain fields.
std::shared_ptr<SendGameDataCommand> SendGameDataCommand::Build(GameModel& model, int commandNumber, int dayNumber,
                                                                int receiveCommandNumber, int rejoinedUserId)
{
    auto data = CommandRegistry::MakeData<SendGameDataCommandData>(OpCode::SendGameData, commandNumber, dayNumber,
                                                                   receiveCommandNumber);
    Json game = Json::object();
    model.BackupData().ToJson(game);
    data.gameData = PackedGameData::Pack(game.dump());
    data.backupData = PackedGameData::Pack(model.gameStateDataManager.BackupAllData());
    data.voiceChatRoomId = model.voiceRoomId;
    data.rejoinedUserId = rejoinedUserId;
    return std::make_shared<SendGameDataCommand>(&model, std::move(data));
}

// Works in two stages. Unpacking and parsing touch only locals, so a failure there needs no
// undoing. The model is then changed in two steps, states first and game data second.
bool SendGameDataCommand::Apply()
{
    auto gameText = PackedGameData::Unpack(data.gameData);
    auto backupText = PackedGameData::Unpack(data.backupData);
    if (!gameText || !backupText) return false;
    auto parsed = Foundation::JsonSerializer::Parse(*gameText, PackedGameData::MaxUnpackedSize);
    Logic::GameData gameData;
    if (!parsed || !gameData.FromJson(*parsed.value)) {
        Debug::LogError("[SendGameDataCommand] game data (" + std::to_string(gameText->size()) +
                        " bytes) is malformed; dropped");
        return false;
    }
    // Check the backup before touching the model, so a bad one changes nothing.
    auto backup = Foundation::JsonSerializer::Parse(*backupText, PackedGameData::MaxUnpackedSize);
    if (!backup || !backup.value->is_object()) {
        Debug::LogError("[SendGameDataCommand] backup (" + std::to_string(backupText->size()) +
                        " bytes) is malformed; dropped");
        return false;
    }
    // Taken before RestoreAll because ApplyGameData can still refuse once the states have been
    // replaced; this text is then what puts the old states back.
    const std::string before = gameModel->gameStateDataManager.BackupAllData();
    if (!gameModel->gameStateDataManager.RestoreAll(*backup.value)) return false;
    if (!gameModel->ApplyGameData(gameData)) {
        gameModel->gameStateDataManager.RestoreAllData(before);
        return false;
    }
    // Runs only when both parts are in, so the states are not updated against the old game data.
    gameModel->gameStateDataManager.UpdateStates();
    if (!data.voiceChatRoomId.empty()) gameModel->commandFlow->JoinVoiceRoom(data.voiceChatRoomId);
    return true;
}

// Reads everything back from the model and not from the command's data, so it has to run after
// Apply has succeeded.
void SendGameDataCommand::RestoreScreen()
{
    auto* port = gameModel->commonPort;
    const auto* players = gameModel->playerController.get();
    if (!port || !players) return;
    const Logic::GameData gameData = gameModel->BackupData();
    std::vector<Logic::PlayerData> seats;
    // Empty player slots are skipped, so seats can be shorter than the player list.
    for (const auto& player : players->players)
        if (player) seats.push_back(player->data);
    // A copy, which the callback below captures by value: it keeps answering the roles of this
    // moment even if the player controller's list changes later.
    const std::vector<Logic::RoleList> outOfGame = players->outOfGameRoles;
    // The kill callback captures this local pointer instead of the command, so it does not depend
    // on the command staying alive. The model must outlive the callback.
    Logic::GameModel* model = gameModel;
    Debug::Log("Before Update UI");
    port->RestoreGameScreen(
        *gameModel, players->localPlayerId, gameData, gameData.gameState, nullptr, nullptr, nullptr, nullptr, nullptr,
        [outOfGame] { return outOfGame; }, nullptr,
        [model] {
            if (model->commandFlow) model->commandFlow->RequestKill();
        },
        seats, players->GetPresidentId(), players->GetChancellorId(), nullptr, nullptr, nullptr, {},
        gameModel->partyKnowledgeModel.zulmekKnowsOtherFascists);
}

void SendGameDataCommand::Execute()
{
    // Comes before the early returns, so the command is also finished for players it does not name
    // and for data that is refused.
    Finish();
    if (!gameModel) return;
    int local = gameModel->playerController->localPlayerId;
    if (data.rejoinedUserId != local) return;  // addressed to another player
    Foundation::WalletDataGetterRequestService::RefreshIfInstalled();
    if (Apply()) {
        Debug::Log("[SendGameDataCommand] game data applied for " + std::to_string(local));
        if (gameModel->IsInPendingMode()) {
            // The host built the data once its own queue was empty: every host command numbered
            // below it is already in the data, and running a parked copy would apply it twice.
            const int number = data.commandNumber;
            // With number 40, a parked command 38 is dropped while 40 and 41 stay. Message
            // commands and reactions stay whatever their number.
            size_t stale = gameModel->commandManager.DropQueued([number](const ICommand& c) {
                return c.GetOpCode() != OpCode::MessageCommand && c.GetOpCode() != OpCode::SendReact &&
                       c.Number() < number;
            });
            if (stale > 0)
                Debug::Log("[SendGameDataCommand] " + std::to_string(stale) + " parked commands already in the data dropped");
        }
        gameModel->EndPendingMode();
        RestoreScreen();
        // The chat follows the restored match: on when it was on and the player may chat.
        if (auto* chat = Logic::FindMatchChatSwitch(); chat && gameModel->Rules()) {
            // Can switch the chat off but never on: a chat that was off stays off even when the
            // rules allow it.
            chat->SetMatchChatActive(chat->IsMatchChatActive() && gameModel->Rules()->IsChatActivationAllowed());
        }
    } else if (gameModel->IsInPendingMode()) {
        // Pending mode is not ended on this path, because the model did not get the match. Outside
        // pending mode a refused copy has no further effect here.
        Debug::LogError("[SendGameDataCommand] game data for " + std::to_string(local) +
                        " refused; still waiting for a sound copy");
        // The host sends it once: whoever owns the session decides whether the rejoin failed.
        if (gameModel->commandInvoker) gameModel->commandInvoker->OnCommandFailed(*this, "game data refused");
    }
}

}  // namespace BoardGame::Command
