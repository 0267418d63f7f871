#pragma once
// `pardavel devtools <name>`: the developer scenes, in developer builds only (a release build
// answers "not available in this build", exit 2). `pardavel meta send-log` uploads the log
// report of a signed-in player.
#include <iosfwd>
#include <string>
#include <vector>

namespace App {

int RunDevtools(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

// After the sign-in of `meta send-log`: reads the common configuration, collects this run's
// log and uploads it; prints the report code. 0 sent, 1 off or refused.
int SendLogRoad(std::ostream& out, std::ostream& err);

}  // namespace App
