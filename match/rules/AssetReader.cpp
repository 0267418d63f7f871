/*
 * Turns lookups in a parsed asset into either a usable node or a recorded error with its place in
 * the file. The Require functions build on RequireMember and report through Fail, with paths put
 * together by Member and Index. The reader keeps one error text, which nothing here clears, so use
 * a fresh reader for another attempt.
 */
#include "match/rules/AssetReader.h"

#include <fstream>
#include <sstream>

namespace BoardGame::Logic {

// Later failures are dropped because they often follow from the first one. The constant false lets
// a caller fail and leave in one statement.
bool AssetReader::Fail(std::string_view path, std::string_view problem) {
    if (error.empty()) {
        error = file + ": " + (path.empty() ? std::string("(root)") : std::string(path)) +
                ": " + std::string(problem);
    }
    return false;
}

// At the root the path is empty and the key stands alone, which avoids a leading dot.
std::string AssetReader::Member(std::string_view path, std::string_view key) {
    if (path.empty()) return std::string(key);
    return std::string(path) + "." + std::string(key);
}

// Path "boardConfigs" with index 2 gives "boardConfigs[2]".
std::string AssetReader::Index(std::string_view path, size_t i) {
    return std::string(path) + "[" + std::to_string(i) + "]";
}

const Foundation::Json* AssetReader::RequireMember(const Foundation::Json& object,
                                                   std::string_view path, std::string_view key) {
    if (!object.is_object()) {
        Fail(path, "not an object");
        return nullptr;
    }
    const Foundation::Json* member = Foundation::JsonSerializer::FindMember(object, key);
    if (member == nullptr) Fail(Member(path, key), "missing key");
    return member;
}

const Foundation::Json* AssetReader::RequireArray(const Foundation::Json& object,
                                                  std::string_view path, std::string_view key) {
    const Foundation::Json* member = RequireMember(object, path, key);
    // A null member has already been recorded by RequireMember, so only the type is left to check.
    if (member != nullptr && !member->is_array()) {
        Fail(Member(path, key), "wrong type, a list is expected");
        return nullptr;
    }
    return member;
}

const Foundation::Json* AssetReader::RequireObject(const Foundation::Json& object,
                                                   std::string_view path, std::string_view key) {
    const Foundation::Json* member = RequireMember(object, path, key);
    if (member != nullptr && !member->is_object()) {
        Fail(Member(path, key), "wrong type, an object is expected");
        return nullptr;
    }
    return member;
}

std::optional<Foundation::Json> AssetReader::LoadFile(const std::string& folder) {
    const std::string path = folder.empty() ? file : folder + "/" + file;
    // Binary mode hands the bytes to the parser without line-end translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail("", "cannot open " + path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto parsed = Foundation::JsonSerializer::Parse(text.str());
    if (!parsed) {
        Fail("", "malformed JSON: " + parsed.error);
        return std::nullopt;
    }
    // A member of a local is not moved implicitly on return; without the move the whole document
    // would be copied.
    return std::move(parsed.value);
}

}  // namespace BoardGame::Logic
