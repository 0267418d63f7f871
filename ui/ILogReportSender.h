#pragma once
// The player's log report upload as the settings popup reaches it; the log collector of the
// developer tools registers it while log sending is active.
#include "foundation/ServiceLocator.h"

class ILogReportSender : public Foundation::IService {
public:
    virtual void EncryptAndSaveLogs() = 0;
};
