#pragma once
// `pardavel meta [--main-server URL] ...`: the application from the intro scene, on the real
// clock, printing each scene change, popup and start-up task outcome.
#include <iosfwd>
#include <string>
#include <vector>

namespace App {

int RunMetaApp(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace App
