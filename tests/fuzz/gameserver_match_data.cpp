// Match data a client sends (the body of match_data_send), handled as the game server handles
// it: against a running table match from its host and from a guest, a friendly room still
// gathering, and a relayed match. Nothing listens; the state is saved as after every event.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Debug.h"
#include "servers/gameserver/GameServerImpl.h"

namespace {

using namespace Servers::GameServer;
using Codec = EssentialServices::Network::GameServerCodec;

struct Fixture {
    Fixture()
    {
        GameServerOptions options;
        options.dbPath = ":memory:";
        options.matchDataPerSecond = 0;
        server = std::make_unique<GameServer::Impl>(options);
        server->db = std::make_unique<GameServerDatabase>(options.dbPath);
        server->running = true;
        for (const char* id : {"host", "guest"}) {
            ClientSession& s = server->sessions[id];
            s.id = s.userId = s.username = id;
        }
        Add("table", MatchKind::Matchmade, MatchPhase::Running);
        Add("room", MatchKind::Room, MatchPhase::Gathering).creatorUserId = "host";
        Match& relayed = server->CreateMatch(MatchKind::Relayed, 100);
        relayed.relayed = {{"host", "host", "host"}, {"guest", "guest", "guest"}};
        ids.push_back(relayed.id);
        for (auto& [id, session] : server->sessions) session.matches.insert(ids.begin(), ids.end());
    }

    Match& Add(const std::string& name, MatchKind kind, MatchPhase phase)
    {
        Match& match = server->CreateMatch(kind, 2);
        match.phase = phase;
        int logicalId = 0;
        for (const char* user : {"host", "guest"}) {
            Row row;
            row.userId = row.username = row.baseName = row.sessionId = user;
            row.logicalId = logicalId++;
            row.status = logicalId == 1 ? RowStatus::Host : RowStatus::NonHost;
            match.rows.push_back(row);
        }
        ids.push_back(match.id);
        (void)name;
        return match;
    }

    std::unique_ptr<GameServer::Impl> server;
    std::vector<std::string> ids;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Platform::Debug::SetEnabled(false);
    // A fresh server now and then, so that stored history does not pile up over a long run.
    static std::unique_ptr<Fixture> fixture;
    static size_t runs = 0;
    if (!fixture || ++runs % 4096 == 0) fixture = std::make_unique<Fixture>();
    if (size == 0) return 0;
    auto body = Codec::Parse(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    if (!body || !body->is_object()) return 0;
    // The first byte picks the sender and, for a body without one, the match.
    if (!body->contains("match_id") || !(*body)["match_id"].is_string())
        (*body)["match_id"] = fixture->ids[(data[0] & 0x7F) % fixture->ids.size()];
    auto& session = fixture->server->sessions[(data[0] & 0x80) ? "guest" : "host"];
    fixture->server->HandleMatchDataSend(session, *body);
    fixture->server->SaveChanged();
    return 0;
}
