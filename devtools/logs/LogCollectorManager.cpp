/*
 * Gathers the application's log lines in a bounded queue and, on request, uploads the recent ones
 * encrypted under a random code. Start subscribes to the log and supplies the encryption key, so
 * it belongs before Upload. Upload joins the lines, encrypts them and sends them; on success a
 * popup shows the player the code. The caller's callback hears of the outcome in each case.
 */
#include "devtools/logs/LogCollectorManager.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "devtools/logs/EncryptionManager.h"
#include "devtools/logs/LogRequests.h"
#include "foundation/DataFields.h"
#include "foundation/DataManager.h"
#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "platform/core/Debug.h"
#include "platform/core/LocalTimeZone.h"
#include "platform/core/SecureRandom.h"
#include "platform/core/UtcClock.h"
#include "ui/MessagePopupTitleAndContentContainer.h"
#include "ui/Popup_Message.h"

namespace Devtools {

namespace {

bool LogSenderActive() {
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    // Without a data manager the answer is no, and nothing is collected.
    return data && data->GetFieldOfType<Foundation::DataFields::LogSenderActive>().value;
}

}  // namespace

LogCollectorManager::LogCollectorManager(LogCollectorSettings settings) : settings_(std::move(settings)) {
    // Read once, so the data manager must be registered before this object is built, and a later
    // change of the field has no effect here.
    enabled_ = LogSenderActive();
}

void LogCollectorManager::Start() {
    // A disabled manager sets no key either, so its Upload fails unless a key was set elsewhere.
    if (!enabled_) return;
    subscription_.Reset([this](const std::string& text, const std::string& stack, LogType type) { Collect(text, stack, type); });
    EncryptionManager::SetKeyForServerLog(settings_.log_encryption_key);
}

std::string LogCollectorManager::FormatLine(Clock::time_point utc, LogType type, const std::string& text,
                                            const std::string& stackTrace) {
    const auto local = Platform::LocalTimeZone::ToLocal(utc);
    const std::time_t t = Clock::to_time_t(local);
    std::tm tm{};
    // The time was already shifted to local, so it is split as if it were UTC. With localtime_r
    // the zone would be added twice: 10:00 UTC at +03:30 would show 17:00 instead of 13:30.
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    return std::string("[") + stamp + "] [" + LogTypeName(type) + "] " + text + " " + stackTrace + " ";
}

void LogCollectorManager::Collect(const std::string& text, const std::string& stackTrace, LogType type) {
    // One reading serves both the stored time and the printed stamp, so the window test and the
    // text agree. The oldest lines go first once maxLines is passed.
    const auto now = Platform::UtcClock::Now();
    logMessages_.push_back({now, FormatLine(now, type, text, stackTrace)});
    while (logMessages_.size() > settings_.maxLines) logMessages_.pop_front();
}

std::vector<std::string> LogCollectorManager::RecentLines(Clock::time_point now) const {
    std::vector<std::string> out;
    // Lines older than the window are skipped but stay in the queue, where Lines() still returns
    // them.
    for (const auto& e : logMessages_)
        if (e.time >= now - Window) out.push_back(e.line);
    return out;
}

std::vector<std::string> LogCollectorManager::Lines() const {
    std::vector<std::string> out;
    for (const auto& e : logMessages_) out.push_back(e.line);
    return out;
}

void LogCollectorManager::Upload(std::function<void(bool ok, const std::string& code)> done) {
    // Lets the callback be empty, and holds its own copy because the reply arrives after Upload
    // may have returned.
    auto finish = [done](bool ok, const std::string& code) {
        if (done) done(ok, code);
    };
    // A negative length would turn into a huge size_t, so it is raised to 0 first.
    randCode_ = Platform::SecureRandom::FromAlphabet(size_t(std::max(settings_.codeLength, 0)), settings_.characters);
    std::string text;
    // The text is fixed before the upload writes log lines of its own; those can only reach the
    // next one. With no recent lines the text is empty, and just the encrypted nonce line is sent.
    for (const auto& line : RecentLines(Platform::UtcClock::Now())) {
        if (!text.empty()) text += "\n";
        text += line;
    }
    auto encrypted = EncryptionManager::Encrypt(text);
    if (!encrypted) {
        Platform::Debug::LogError("Can't send the log: " + encrypted.Error());
        return finish(false, "");
    }
    // The length only: the cipher text would be collected again into the next upload.
    Platform::Debug::Log("SendLogToServer " + std::to_string(encrypted.Value().size()) + " characters");
    // A second Upload replaces randCode_ while this one waits, so the reply works with its own
    // copy and the popup shows the code that was sent. The callbacks do not capture this object,
    // so they don't depend on it still existing.
    const std::string code = randCode_;
    auto request = std::make_shared<SendPlayerLogRequest>(settings_.thisSceneName, std::move(encrypted).Value(), code);
    request->SendRequest(
        [code, finish](const SendPlayerLogResponseData&) {
            Platform::Debug::Log("OnSucceed ");
            // The popup is optional: with no popup manager, or no popup opened, the upload still
            // reports success.
            if (auto* popups = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) {
                if (auto* popup = popups->OpenPopup<Popup_Message>())
                    popup->Setup(MessagePopupTitleAndContentContainer::title_LogCode,
                                 std::string(MessagePopupTitleAndContentContainer::message_LogCode) + code, "باشه",
                                 Popup_Message::DefaultTitle, [] {});
            }
            finish(true, code);
        },
        [finish](const std::string& text) {
            Platform::Debug::Log("Can't send the log");
            // A transport failure ("timeout") is no JSON: the record then holds nothing.
            const bool json = !text.empty() && (text.front() == '{' || text.front() == '[');
            SendPlayerLogResponseData reply(json ? Foundation::JsonNode::ParseJsonString(text) : Foundation::JsonNode());
            Platform::Debug::Log(std::string("because ") + SendPlayerLogResponseData::TypeName);
            // The code is left empty, so the caller has none to show for a failed upload.
            finish(false, "");
        });
}

}  // namespace Devtools
