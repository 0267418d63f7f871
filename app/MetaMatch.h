#pragma once
// `pardavel meta match`: after the sign-in, what a person sees before a random match: the
// match types, the entry button (free, its cost, or the cooldown's timer and price) and the
// can-join outcome as its popup shows it; with refresh, the cooldown is paid off first.
#include <iosfwd>
#include <string>

namespace App {

// 0 allowed, 1 no answer, 4 not allowed (the popup's text printed).
int RunMatchRoad(const std::string& typeName, bool refresh, std::ostream& out, std::ostream& err);

}  // namespace App
