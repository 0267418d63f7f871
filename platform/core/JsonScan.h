#pragma once
// A look at a JSON text before any parser sees it: how deep its brackets nest.
#include <cstddef>
#include <string_view>

namespace Platform {

// True when the brackets of the text, counted outside strings, nest no deeper than maxDepth.
// A closing bracket without its opening one does not lower the count below zero, so it lets
// no deeper nesting through; the parser refuses such a text anyway.
bool JsonDepthWithin(std::string_view text, size_t maxDepth);

}  // namespace Platform
