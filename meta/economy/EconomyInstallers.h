#pragma once
// The online economy's set-up, run once with the account services: the wallet feature, the
// in-match item feature as its listener, their start-up tasks, and the purchase notices left
// from an earlier run.
namespace Economy {

void InstallEconomyFeatures();

}  // namespace Economy
