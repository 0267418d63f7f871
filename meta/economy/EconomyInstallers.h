#pragma once
// The online economy's set-up, run once with the account services: the wallet feature, the
// in-match item feature as its listener, their start-up tasks, and the purchase notices left
// from an earlier run.
namespace Economy {

void InstallEconomyFeatures();
// Fills the shop's start-up data slots (packages, configuration, the occasional offer, the
// starter pack, the in-match packages); each finds its service when it runs.
void RegisterShopStartupTasks();

}  // namespace Economy
