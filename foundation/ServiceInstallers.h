#pragma once
// The foundation's own installers.
#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ApplicationSeams.h"
#include "foundation/AssetManager.h"
#include "foundation/DataManager.h"

namespace Foundation {

class DataManager_ServiceInstaller : public AbstractSingleServiceInstaller {
public:
    explicit DataManager_ServiceInstaller(DataStores stores = {}) : stores_(stores) {}
    void Install() override { RegisterService(std::make_shared<DataManager>(stores_), "DataManager"); }

private:
    DataStores stores_;
};

class AssetManager_ServiceInstaller : public AbstractSingleServiceInstaller {
public:
    explicit AssetManager_ServiceInstaller(AssetManagerConfig config = {}) : config_(std::move(config)) {}
    void Install() override { RegisterService(std::make_shared<AssetManager>(config_), "AssetManager"); }

private:
    AssetManagerConfig config_;
};

// The cosmetics feature's containers, made by its factories (InventoryServiceFactories). While no
// feature has set a factory nothing is installed, with an error.
class AssetModelContainer_ServiceInstaller : public AbstractSingleServiceInstaller {
public:
    void Install() override;
};

// Install after AssetModelContainer_ServiceInstaller: the container looks that one up.
class InventoryContainer_ServiceInstaller : public AbstractSingleServiceInstaller {
public:
    void Install() override;
};

}  // namespace Foundation
