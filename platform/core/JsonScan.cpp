/*
 * Walks the text once with a depth counter and a string flag, and stops at the first bracket that
 * goes too deep.
 */
#include "platform/core/JsonScan.h"

namespace Platform {

bool JsonDepthWithin(std::string_view text, size_t maxDepth)
{
    size_t depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[1]]" passes, while "[[[" fails at its third bracket.
            if (++depth > maxDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace Platform
