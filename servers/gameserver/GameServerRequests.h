#pragma once
// What the game server reads out of HTTP requests, apart from the connection: the query
// string, the server key of a Basic authorization, a storage listing's cursor and the body of
// a storage write. Each takes any bytes and refuses what is malformed.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "servers/gameserver/GameServerDatabase.h"

namespace Servers::GameServer {

// Whole UTF-8: what goes into a JSON text the server writes must be.
bool ValidUtf8(std::string_view text);

// Pairs of a URL query; a pair that does not decode is left out.
std::map<std::string, std::string> ParseQuery(const std::string& query);

// The server key of "Basic base64(key:)"; nullopt for any other form.
std::optional<std::string> BasicServerKey(const std::string& authorization);

// A cursor we issued: base64 of ["user id","key"].
std::optional<std::pair<std::string, std::string>> ParseStorageCursor(const std::string& cursor);

// The objects of a storage write, owned by `writerId`; on refusal `error` says why.
struct StorageWrite {
    std::vector<StorageObject> objects;
    std::string error;
};
StorageWrite ParseStorageWrite(const std::string& body, const std::string& writerId, int64_t now);

}  // namespace Servers::GameServer
