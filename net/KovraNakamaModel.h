#pragma once
// The online network model of an agent: sends to players by logical id through the game
// server, checks the sender of every received message before the match logic sees it,
// follows host changes from the presence table and handles the server's control opcodes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/engine/MatchNetworkModelBase.h"
#include "net/ListenerHandle.h"
#include "net/NakamaMatchPresenceManager.h"

namespace EssentialServices::Network {

class NakamaManager;

class KovraNakamaModel : public MatchStateNetworkModel {
public:
    // Online unless manager is null or isOffline.
    KovraNakamaModel(NakamaManager* manager, bool isOffline);
    ~KovraNakamaModel() override;
    KovraNakamaModel(const KovraNakamaModel&) = delete;
    KovraNakamaModel& operator=(const KovraNakamaModel&) = delete;

    MatchType GetMatchType() const override { return MatchType::Online; }
    // To the listed logical ids only; ids that name no known player are not sent to, and a
    // list that names none sends nothing (never the whole match).
    void SendToLogicalIds(int opCode, const std::string& message,
                          const std::optional<std::vector<int>>& playerIds) override;

    // A received game command (0-99) with the sender's user id: accepted from the current
    // host; 32 from any player; 43 only when its Item2 is the sender's own logical id.
    void OnReceivedGameMessage(int opCode, const std::string& text, const std::string& senderUserId);
    // Control opcodes 101-199 (the manager passes only those the server sent).
    void OnSessionControlOpcode(int opCode, const std::string& text);
    void OnPresenceTableUpdated(const MatchPresencesTableDataStructure& table);

    bool IsHost() const { return hostLogicalId == localLogicalId; }
    AgentStatusChange GetAgentStatusChange() const;

    // The screens these lead to live in the meta layer; they are told here.
    std::function<void(bool wasHost)> onMatchNotSetUp;                               // 151, 186
    std::function<void(bool wasHost, const std::string& customId)> onMatchTerminated; // 185
    std::function<void()> onHostChangedOverlay;                                      // host change

    // The rejoin and leave callbacks of the changed rows, host side or client side (the lobby's
    // model runs the same).
    static void RaiseHostRejoinLeaveCallbacks(MatchNetworkModelBase& model, const MatchPresencesTableDataStructure& table);
    static void RaiseClientRejoinLeaveCallbacks(MatchNetworkModelBase& model, const MatchPresencesTableDataStructure& table);
    // The host did not change: the callbacks of this agent's side.
    static void RaiseUnchangedHostCallbacks(MatchNetworkModelBase& model, AgentStatusChange mine,
                                            const MatchPresencesTableDataStructure& table);

    // "1TimeInSession" ... "10OrMoreTimeInSession" for the n-th termination in this run.
    static std::string NextCancelMessageIndex();
    static std::string CancelMessageIndexFor(int n);

private:
    void OnHostChanged(const MatchPresencesTableDataStructure& table);
    void OnHostUnchanged(const MatchPresencesTableDataStructure& table);

    NakamaManager* manager_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    ListenerHandle gameListener_, controlListener_;
};

}  // namespace EssentialServices::Network
