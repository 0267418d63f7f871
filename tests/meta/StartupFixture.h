/*
 * Makes each start-up test begin like a newly launched app by resetting process-wide state before
 * registering new services. The clock and the loop stand still until a test moves them, so results
 * do not depend on the real time. A derived fixture calls this SetUp first and registers its own
 * services afterwards. TearDown empties the locator and returns the clock to the system.
 */
#pragma once
// A fresh data folder, a data manager, an event manager, a popup stack and the build's
// metadata; the vendor stand-ins reset; a log capture.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/BasicEventManager.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/ServiceLocator.h"
#include "meta/startup/ApplicationMetaDataContainer.h"
#include "meta/startup/StartupDataFields.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/core/UtcClock.h"
#include "platform/io/PreferenceStore.h"
#include "platform/vendor/AndroidBridge.h"
#include "platform/vendor/VendorCallLog.h"
#include "tests/foundation/TempFolder.h"

namespace MetaTest {

namespace Fields = Foundation::DataFields;

class StartupServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::SetDataFolder(folder.Path());
        Platform::ResetDefaultStores();
        Platform::Loop::Main().Reset();
        // 2026-01-01 00:00:00 UTC, a day boundary from which tests can count hours.
        Platform::UtcClock::UseSimulated(Platform::UtcClock::TimePoint(std::chrono::seconds(1767225600)));
        Platform::Debug::SetEnabled(true);
        Platform::Vendor::AndroidBridge::Shared().Reset();
        Platform::Vendor::VendorCallLog::Shared().Clear();
        // Created after the resets, so it holds no lines from them.
        capture = std::make_unique<Platform::LogCapture>();
        data = std::make_shared<Foundation::DataManager>();
        Foundation::ServiceLocator::Register(data);
        Foundation::ServiceLocator::Register(std::make_shared<Foundation::BasicEventManager>());
        popups = std::make_shared<Foundation::GeneralPurposePopupAndStateManager>();
        Foundation::ServiceLocator::Register(popups);
        meta = std::make_shared<Features::Core::ApplicationMetaData::ApplicationMetaDataContainer>();
        Foundation::ServiceLocator::Register(meta);
    }
    void TearDown() override {
        popups.reset();
        Foundation::ServiceLocator::Clear();
        Platform::Loop::Main().Reset();
        Platform::UtcClock::UseSystem();
        Platform::Vendor::AndroidBridge::Shared().Reset();
    }
    void SetBuild(int bundleVersion, Features::Core::ApplicationMetaData::MarketType market) {
        // Works on a copy of the current configuration, so the other settings are kept and a
        // holder of the old object sees no change.
        auto c = std::make_shared<Features::Core::ApplicationMetaData::ApplicationMetaDataConfig>(*meta->GetMetaDataConfig());
        c->bundleVersion = bundleVersion;
        c->marketType = market;
        meta->SaveConfig(c);
    }
    // With the call name left empty, tests use this to ask for anything sent to the vendor.
    std::vector<Platform::Vendor::VendorCall> Calls(const std::string& vendor, const std::string& call = "") {
        return Platform::Vendor::VendorCallLog::Shared().CallsOf(vendor, call);
    }

    // Declared first and therefore destroyed last, after the members that may still use files in
    // it.
    FoundationTest::TempFolder folder;
    std::unique_ptr<Platform::LogCapture> capture;
    std::shared_ptr<Foundation::DataManager> data;
    std::shared_ptr<Foundation::GeneralPurposePopupAndStateManager> popups;
    std::shared_ptr<Features::Core::ApplicationMetaData::ApplicationMetaDataContainer> meta;
};

}  // namespace MetaTest
