#pragma once
// The inbox service: the local message list (kept in the Inbox field), the read markers
// (InboxReadMessages), the summary comparison that decides when the lists are downloaded again,
// the mandatory mails shown one after another, the mail box and single messages, and the
// category icons of "MailBox Logo Config".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/AbstractSingleServiceInstaller.h"
#include "foundation/ServiceLocator.h"
#include "meta/engagement/inbox/InboxData.h"

namespace Features::LayerTwo::Inbox {

struct IconConfigData {
    CategoryType categoryType = CategoryType::Default;
    std::string iconSprite;
    std::string logoSprite;
};

// The category-to-picture table, a JSON file {"IconConfigDatas": [{"categoryType", "iconSprite", "logoSprite"}]}.
struct MailIconConfig {
    std::vector<IconConfigData> IconConfigDatas;
    static std::string DefaultFile();
    // Null when the file is missing or unreadable.
    static std::optional<MailIconConfig> Load(const std::string& file);
};

class InboxManager : public Foundation::IService {
public:
    static constexpr int MaxRetry = 3;
    using MailsAction = std::function<void(const std::vector<InboxData>&)>;
    using Action = std::function<void()>;

    void Init();
    // The config file; DefaultFile() unless a test names another.
    std::string configFile = MailIconConfig::DefaultFile();

    int GetMessagesNumber() const { return int(_allMassages.size()); }
    const std::vector<InboxData>& AllMessages() const { return _allMassages; }
    const std::vector<MessageRead>& ReadMessages() const { return _readMassages; }
    const std::vector<SummaryData>& MandatoryDatas() const { return mandatoryDatas; }
    bool IsThereAnyMandatoryToshow = false;

    void GetSummaryFromServer(Action onSucceedCallback, Action onFailedCallback);
    void GetSummaryFromServerAndShowInboxPopup(Action onSucceed, Action onFailed);
    void ShowMailPopupIFIsThereMandetory(Action onComplete);
    // Private then public; each call makes at most MaxRetry attempts of the pair.
    void GetAllMessage(MailsAction onSucceed, Action onFailed);

    void GetMessageDetail(MailAccessType type, int32_t id);
    void GetPublicMassageDetail(int32_t id) { GetMassageDetail(MailAccessType::Public, id); }
    void GetPrivateMassageDetail(int32_t id) { GetMassageDetail(MailAccessType::Private, id); }
    void OpenInboxMessageByID(MailAccessType type, int32_t messageID, Action onComplete);
    bool IsThereMessageInCacheWithID(MailAccessType type, int32_t messageId);
    const InboxData* FindInboxDataByID(MailAccessType type, int32_t messageID) const;
    bool IsMailRead(int32_t id, MailAccessType type) const;
    bool IsThisMailExpired(const InboxData& mail) const;

    // The category's sprite names; null when no entry matches or there is no config.
    std::optional<std::string> GetIcon(int32_t mailLogoId) const;
    std::optional<std::string> GetLogo(int32_t mailLogoId) const;
    void DownloadAndSaveInboxImages();

    void SaveAllMessagesToCache();
    void LoadAllMessagesFromCache();
    void FillInbox(const std::vector<InboxData>& received, MailAccessType type);
    bool IsThereNewPublicMessageOnServer(const InboxSummaryResponseData& summary) const;
    bool IsThereNewPrivateMessageOnServer(const InboxSummaryResponseData& summary) const;
    static void OpenErrorPopup();
    static std::string PreferenceKey(MailAccessType type, int32_t id);

private:
    void LoadConfig();
    void LoadInboxReadState();
    void SaveInboxReadState();
    void SaveMessageByID(const InboxData& mail);
    void DeleteMessageByIDFromCache(MailAccessType type, int32_t id);
    void LoadMessageByID(MailAccessType type, int32_t id);
    void GetMassageDetail(MailAccessType type, int32_t id);
    void Attempt(std::shared_ptr<int> attempts, MailsAction onSucceed, Action onFailed);
    void ShowNextMandatory();
    void OpenMailBoxPopup(const std::vector<InboxData>& mails);
    InboxData& DetailSlot(MailAccessType type) {
        return type == MailAccessType::Private ? _privateMassageDetailRequest : _publicMassageDetailRequest;
    }
    bool IdsDiffer(const InboxSummaryResponseData& summary, MailAccessType type) const;
    void StartLoading();
    void StopLoading();

    std::optional<MailIconConfig> _iconConfig;
    std::vector<MessageRead> _readMassages;
    Action onShowingAllMandetoryMails;
    std::vector<InboxData> _allMassages;
    InboxData _privateMassageDetailRequest, _publicMassageDetailRequest;
    std::vector<SummaryData> mandatoryDatas;
    std::vector<uint64_t> loadingTokens_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class InboxManager_ServiceInstaller : public Foundation::AbstractSingleServiceInstaller {
public:
    void Install() override;
};

}  // namespace Features::LayerTwo::Inbox
