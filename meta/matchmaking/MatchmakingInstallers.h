#pragma once
// The random match's installers by name, and its step of the start-up's cohort task (the
// match types, so that the main page opens with them).
#include <string>
#include <vector>

namespace Features::LayerThree::MatchJoinFlow {

void RegisterMatchmakingInstallers();
// In the order the feature layer runs them.
std::vector<std::string> MatchmakingInstallerNames();

}  // namespace Features::LayerThree::MatchJoinFlow
