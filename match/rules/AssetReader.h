#pragma once
// Reads the JSON configuration assets of the match strictly: a missing or mistyped key is an
// error that names the file and the key path ("Boards.json: boardConfigs[2].boardActions"),
// so a broken asset stops the start-up with a clear message instead of failing mid-match.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/JsonSerializer.h"

namespace BoardGame::Logic {

class AssetReader {
public:
    explicit AssetReader(std::string fileName) : file(std::move(fileName)) {}

    const std::string& FileName() const { return file; }
    // "<file>: <path>: <problem>" for the first failure; empty while all is well.
    const std::string& Error() const { return error; }
    bool Ok() const { return error.empty(); }

    // Records the first failure and returns false.
    bool Fail(std::string_view path, std::string_view problem);

    static std::string Member(std::string_view path, std::string_view key);
    static std::string Index(std::string_view path, size_t i);

    // The object under `key` of `object` (case-insensitive), or a failure naming it.
    const Foundation::Json* RequireMember(const Foundation::Json& object, std::string_view path,
                                          std::string_view key);
    const Foundation::Json* RequireArray(const Foundation::Json& object, std::string_view path,
                                         std::string_view key);
    const Foundation::Json* RequireObject(const Foundation::Json& object, std::string_view path,
                                          std::string_view key);

    // Required member of type T (through the shared serializer's reading rules).
    template <typename T>
    bool Require(const Foundation::Json& object, std::string_view path, std::string_view key,
                 T& out) {
        const Foundation::Json* member = RequireMember(object, path, key);
        if (member == nullptr) return false;
        if (!Foundation::JsonSerializer::FromJson(*member, out))
            return Fail(Member(path, key), "wrong type");
        return true;
    }
    // Optional member: a missing key keeps `out`; a present one of the wrong type fails.
    template <typename T>
    bool Optional(const Foundation::Json& object, std::string_view path, std::string_view key,
                  T& out) {
        if (!object.is_object()) return Fail(path, "not an object");
        const Foundation::Json* member = Foundation::JsonSerializer::FindMember(object, key);
        if (member == nullptr) return true;
        if (!Foundation::JsonSerializer::FromJson(*member, out))
            return Fail(Member(path, key), "wrong type");
        return true;
    }

    // Reads and parses a file; a missing, oversized or malformed file is a failure.
    std::optional<Foundation::Json> LoadFile(const std::string& folder);

private:
    std::string file;
    std::string error;
};

}  // namespace BoardGame::Logic
