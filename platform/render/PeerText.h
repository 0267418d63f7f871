#pragma once
// Text that came from other players or a server (names, chat, sticker ids) is drawn through
// this filter: bidi embedding, override and isolate controls and C0/C1 control characters are
// dropped, so they cannot reorder the line around them. Malformed UTF-8 becomes U+FFFD. The
// stored text is never changed; only what is drawn.
#include <string>
#include <string_view>

namespace Platform::Render {

std::string CleanPeerText(std::string_view text);

// Decodes UTF-8 into code points; a malformed or truncated sequence gives one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace Platform::Render
