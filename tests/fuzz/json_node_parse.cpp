// Feeds arbitrary text to the JSON tree and walks, reads and prints what it built.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/JsonNode.h"
#include "foundation/JsonSerializer.h"
#include "foundation/NodeJsonExtention.h"
#include "platform/core/Debug.h"

using namespace Foundation;

namespace {
void Walk(const JsonNode& node, int depth) {
    if (depth > 64) return;
    (void)node.Value();
    for (const std::string& key : node.Keys()) {
        (void)NodeJsonExtention::GetInt(node, key, 0);
        (void)NodeJsonExtention::GetLong(node, key, 0);
        (void)NodeJsonExtention::GetFloat(node, key, 0);
        (void)NodeJsonExtention::GetBoolean(node, key, false);
        (void)NodeJsonExtention::GetString(node, key, "");
        (void)NodeJsonExtention::GetDateTime(node, key, DateTime{});
    }
    for (const JsonNode& child : node.Children()) Walk(child, depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Platform::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The document builder must agree with the library's own on every small input it accepts
    // (it refuses only on size and depth, which the library does not check).
    if (size < 64 * 1024) {
        const auto ours = JsonSerializer::Parse(input);
        const Json theirs = Json::parse(input.begin(), input.end(), nullptr, false);
        if (ours && (theirs.is_discarded() || JsonSerializer::Dump(*ours.value) != JsonSerializer::Dump(theirs)))
            __builtin_trap();
        if (!ours && !theirs.is_discarded() && ours.error.find("deeper") == std::string::npos) __builtin_trap();
    }
    JsonNode root = JsonNode::ParseJsonString(input);
    Walk(root, 0);
    const std::string text = root.ToJsonString();
    if (root.IsValid()) {
        JsonNode again = JsonNode::ParseJsonString(text);
        if (again.ToJsonString() != text) __builtin_trap();
    }
    return 0;
}
