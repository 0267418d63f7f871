/*
 * Runs the reporting of a player, from the choice of reasons to the server call, and remembers
 * which reasons were already used against whom. CreateNewReport loads that memory from the data
 * store, marks used reasons as not selectable and opens the popup, whose callbacks lead to
 * SaveReasonList and SendData. SendData posts the approved reasons, and Commit then updates the
 * memory and raises the analytics events. The reasons offered come from the list that
 * GetReasonsFromServer fetches, so that has to happen first.
 */
#include "meta/engagement/report/ReportManager.h"

#include <algorithm>

#include "foundation/DataManager.h"
#include "foundation/GlobalActionRunner.h"
#include "foundation/JsonSerializer.h"
#include "match/screen/popups/Popup_BanInformations.h"
#include "meta/startup/AnalyticsEvents.h"
#include "platform/core/Debug.h"

namespace Engagement {

namespace {

namespace Fields = Foundation::DataFields;
namespace Screen = BoardGame::Kovra::Screen;

std::shared_ptr<Foundation::DataManager> Data() { return Foundation::ServiceLocator::TryFind<Foundation::DataManager>(); }

ReportCode CodeFromIndex(int index) {
    // Accepted indexes are cast straight to the enum. Others, such as 5 or the -1 used for a
    // missing index, become Default, so an unknown number never turns into an unnamed enum value.
    switch (index) {
        case 0: case 1: case 2: case 3: case 4: case 6: return ReportCode(index);
        default: return ReportCode::Default;
    }
}

// The match screen's own numbering of the same reasons.
Screen::ReportCode ScreenCode(ReportCode code) {
    // Mapped by name and not by cast, so the two enums may number their reasons differently.
    switch (code) {
        case ReportCode::InappropriateName: return Screen::ReportCode::InappropriateName;
        case ReportCode::LeaveGame: return Screen::ReportCode::LeaveGame;
        case ReportCode::Insult: return Screen::ReportCode::Insult;
        case ReportCode::WrongAge: return Screen::ReportCode::WrongAge;
        case ReportCode::Toxic: return Screen::ReportCode::Toxic;
        case ReportCode::RoleExpose: return Screen::ReportCode::RoleExpose;
        default: return Screen::ReportCode::Default;
    }
}

std::vector<Screen::ReportReasonDataModel> ForScreen(const std::vector<ReportReasonDataModel>& list) {
    std::vector<Screen::ReportReasonDataModel> out;
    // The screen receives the number of punishment levels, not the levels themselves: a reason
    // with three levels arrives with 3.
    for (const auto& r : list)
        out.push_back({r.id, int(r.punishmentlevel.size()), r.title, r.description, r.relatedPunishment, ScreenCode(r.code), r.canSelect});
    return out;
}

}  // namespace

// ---- the memory ----

bool ReportReasonSavedData::CanSelect(ReportCode code, int localId) const {
    // A reason is open unless this seat is already listed under it. With Toxic holding {2}, seat 2
    // gets false and seat 4 gets true.
    auto it = reasons.find(code);
    return it == reasons.end() || std::find(it->second.begin(), it->second.end(), localId) == it->second.end();
}

void ReportReasonSavedData::Add(const std::vector<ReportCode>& newReasons, int localId) {
    // Indexing creates the list for a code seen for the first time. A repeated seat is simply
    // stored twice, which does no harm to CanSelect because it tests presence.
    for (ReportCode c : newReasons) reasons[c].push_back(localId);
}

std::vector<int> ReportReasonSavedData::Get(ReportCode reason) const {
    auto it = reasons.find(reason);
    return it == reasons.end() ? std::vector<int>{} : it->second;
}

std::string ReportReasonSavedData::ToJsonText() const {
    Foundation::Json map = Foundation::Json::object();
    // JSON object keys are strings, so the code is written as its number in text form, giving a
    // shape like {"reasons":{"2":[3,5]}}. FromJsonText reads this same shape back.
    for (const auto& [code, ids] : reasons) map[std::to_string(int(code))] = ids;
    return Foundation::JsonSerializer::Dump(Foundation::Json{{"reasons", map}});
}

ReportReasonSavedData ReportReasonSavedData::FromJsonText(const std::string& text) {
    ReportReasonSavedData d;
    auto parsed = Foundation::JsonSerializer::Parse(text);
    // Unreadable text yields an empty memory instead of an error, which leaves every reason
    // selectable.
    if (!parsed || !parsed.value->is_object()) return d;
    auto it = parsed.value->find("reasons");
    if (it == parsed.value->end() || !it->is_object()) return d;
    for (const auto& [key, ids] : it->items()) {
        if (!ids.is_array()) continue;
        int code = 0;
        try {
            // std::stoi throws for a key that is not a number or does not fit an int; such a key
            // is skipped and the rest is still read.
            code = std::stoi(key);
        } catch (...) {
            continue;
        }
        // Several unknown keys can map to Default, so ids are appended to the list and not
        // assigned over it.
        auto& list = d.reasons[CodeFromIndex(code)];
        for (const auto& id : ids)
            if (id.is_number_integer()) list.push_back(id.get<int>());
    }
    return d;
}

// ---- the server ----

GetReasonsResponseData::GetReasonsResponseData(const Foundation::JsonNode& reply) {
    if (!reply.IsObject()) throw std::runtime_error("reasons: the reply is not an object");
    for (const auto& e : reply.GetJsonArray("results")) {
        if (!e.IsObject()) continue;
        std::vector<Punishmentlevels> levels;
        for (const auto& l : e.GetJsonArray("punishment_levels"))
            if (l.IsObject()) levels.push_back({l.GetInt("level", 0), l.GetString("block_duration")});
        // Puts the levels in ascending order whatever order the server used: 3, 1, 2 becomes 1, 2,
        // 3. Being stable, the sort keeps entries with equal levels in the order received.
        std::stable_sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) { return a.level < b.level; });
        reasons.emplace_back(e.GetString("name"), std::move(levels), e.GetString("related_punishment"), e.GetString("description"),
                             CodeFromIndex(e.GetInt("index", -1)), e.GetInt("id", -1));
    }
}

void ReportRequest::AddParametersToJsonObject(Foundation::JsonObject& body) {
    body.Add("description", description_);
    body.Add("reported", reported_);
    body.Add("match_uuid", matchUuid_);
    // These are the server's reason ids, not ReportCode values; CodesOf translates ids to codes
    // for the local memory.
    Foundation::JsonArray list;
    for (int r : reasons_) list.Add(r);
    body.Add("reason", list);
}

// ---- the manager ----

ReportCode ReportManager::CodeOf(int reasonId) const {
    // An id that is not in the current list gives Default, so a report made before the list was
    // loaded loses its specific codes.
    for (const auto& r : reasonsList)
        if (r.id == reasonId) return r.code;
    return ReportCode::Default;
}

std::vector<ReportCode> ReportManager::CodesOf(const std::vector<int>& reasonIds) const {
    std::vector<ReportCode> codes;
    for (int id : reasonIds) codes.push_back(CodeOf(id));
    return codes;
}

void ReportManager::CreateNewReport(int localId, const std::string& serverId, const Screen::PublicRole& role) {
    // SendData takes the seat and the server id from here when the popup confirms.
    reportedPlayer = {localId, serverId};
    roleData = role;
    auto store = Data();
    data = store ? store->GetFieldOfType<Fields::ReportedPlayersReasons>().value : std::string();
    savedData = ReportReasonSavedData::FromJsonText(data);
    // Recomputed for the whole list on each opening, so flags set for a previously reported player
    // do not carry over.
    for (auto& reason : reasonsList) reason.canSelect = savedData.CanSelect(reason.code, localId);
    // Drops a selection left by an earlier popup; otherwise SendData would commit it under this
    // player's seat.
    pending_.reset();
    auto* stack = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance;
    if (!stack) return;
    // The popup can call back after the manager has gone; both callbacks test this before using
    // the captured this.
    std::weak_ptr<int> life = life_;
    stack->OpenPopup<Screen::Popup_Report>()->Setup(
        role, ForScreen(reasonsList),
        [this, life](const ScreenReport& report, std::function<void(bool)> done) {
            if (!life.expired()) SendData(report, std::move(done));
        },
        [this, life](const ScreenReport& report) {
            if (!life.expired()) SaveReasonList(report);
        });
}

// SendData prefers this copy to its own argument when it updates the memory.
void ReportManager::SaveReasonList(const ScreenReport& report) { pending_ = report; }

void ReportManager::Commit(const ScreenReport& report, int localId) {
    // Approved and unproven reasons both enter the memory, so one that is never sent to the server
    // still cannot be chosen again for this player.
    std::vector<int> all = report.approvedReasons;
    all.insert(all.end(), report.unprovenReasons.begin(), report.unprovenReasons.end());
    // Read again: another report of this match may have been committed meanwhile.
    auto store = Data();
    savedData = ReportReasonSavedData::FromJsonText(store ? store->GetFieldOfType<Fields::ReportedPlayersReasons>().value : "");
    savedData.Add(CodesOf(all), localId);
    const auto approved = CodesOf(report.approvedReasons);
    const auto unproven = CodesOf(report.unprovenReasons);
    auto has = [](const std::vector<ReportCode>& list, ReportCode c) { return std::find(list.begin(), list.end(), c) != list.end(); };
    static const std::pair<ReportCode, const char*> order[] = {{ReportCode::WrongAge, "WrongAge"},   {ReportCode::InappropriateName, "InappropriateName"},
                                                               {ReportCode::Insult, "Insult"},       {ReportCode::LeaveGame, "LeaveGame"},
                                                               {ReportCode::Toxic, "Toxic"},         {ReportCode::RoleExpose, "CorrectRoleExpose"}};
    // Events follow the order of the table, not the order of selection, and a code chosen twice
    // still raises one event.
    for (const auto& [code, name] : order)
        if (has(approved, code))
            Foundation::EventManager::PropagateIfRegistered(Features::Global::MicroEvents::ReportReason(name), this);
    // Among unproven reasons this is the one that raises an event, under a different name from its
    // approved form.
    if (has(unproven, ReportCode::RoleExpose))
        Foundation::EventManager::PropagateIfRegistered(Features::Global::MicroEvents::ReportReason("WrongRoleExpose"), this);
    data = savedData.ToJsonText();
    if (store) store->SetValueForFieldOfType<Fields::ReportedPlayersReasons>(data);
}

void ReportManager::SendData(const ScreenReport& report, std::function<void(bool)> doneAction) {
    // Copied now because reportedPlayer may describe someone else by the time the reply arrives.
    const int localId = reportedPlayer.first;
    // Two versions are used from here on: report decides what is sent, saved decides what is
    // remembered and counted.
    const ScreenReport saved = pending_.value_or(report);
    pending_.reset();
    if (report.approvedReasons.empty()) {
        // Nothing the server takes: only the memory and the analytics.
        Commit(saved, localId);
        if (doneAction) doneAction(true);
        return;
    }
    auto store = Data();
    std::string match = store ? store->GetFieldOfType<Fields::LastMatchID>().value : std::string();
    // Strips every occurrence of the node suffix, whose length is the 14 passed to erase:
    // "abc.nakama-node-1" becomes "abc".
    for (size_t at; (at = match.find(".nakama-node-1")) != std::string::npos;) match.erase(at, 14);
    int64_t reporter = 0, reported = 0;
    // An unusable reporter id falls back to 0 and the report goes on, whereas an unusable reported
    // id below stops it.
    try {
        reporter = store ? std::stoll(store->GetFieldOfType<Fields::ID>().value) : 0;
    } catch (...) {
    }
    try {
        size_t used = 0;
        reported = std::stoll(reportedPlayer.second, &used);
        // std::stoll stops at the first non-digit, so "123abc" would pass as 123. Comparing the
        // characters used with the full length rejects it, and the throw lands in the catch below.
        if (used != reportedPlayer.second.size()) throw std::invalid_argument("trailing text");
    } catch (...) {
        Platform::Debug::LogError("[ReportManager]: the reported seat has no usable server id: " + reportedPlayer.second);
        if (doneAction) doneAction(false);
        return;
    }
    std::weak_ptr<int> life = life_;
    auto request = std::make_shared<ReportRequest>(report.message, reported, match, report.approvedReasons, reporter);
    request->SendRequest(
        [this, life, saved, localId, doneAction](const ReportResponseData&) {
            // Committed only once the server has answered with success, so after a failed send the
            // reasons stay selectable for another try. doneAction runs even when the manager has
            // gone.
            if (!life.expired()) Commit(saved, localId);
            if (doneAction) doneAction(true);
        },
        [doneAction](const std::string& text) {
            Platform::Debug::LogError("[ReportManager]: the report was not sent: " + text);
            if (doneAction) doneAction(false);
        });
}

void ReportManager::GetReasonsFromServer(std::function<void()> onComplete, std::function<void()> onFail) {
    std::weak_ptr<int> life = life_;
    auto request = std::make_shared<GetReasonsRequest>();
    request->SendRequest(
        [this, life, onComplete](const GetReasonsResponseData& reply) {
            // The list is set before onComplete, so the caller can open a report from that
            // callback. A failure leaves the previous list as it was.
            if (!life.expired()) SetReasonList(reply.reasons);
            if (onComplete) onComplete();
        },
        [onFail](const std::string&) {
            if (onFail) onFail();
        });
}

void ReportManager::OpenReportReasonsInformation() {
    if (auto* stack = Foundation::PrimitiveGameManager::PopupAndStateManagerInstance)
        if (auto* popup = stack->OpenPopup<Screen::Popup_BanInformations>()) popup->Setup(ForScreen(reasonsList));
}

void ReportManager::ShowBanPopupIFHasNotShowedYet() {
    auto store = Data();
    if (!store) return;
    // Wins on both sides are added together: 0 and 1 make 1, which is enough for the popup.
    const int wins = store->GetFieldOfType<Fields::PlayerWinsAsLiberal>().value + store->GetFieldOfType<Fields::PlayerWinsAsFascist>().value;
    // The seen flag is read here but not changed, so this check alone does not prevent a second
    // showing.
    if (wins >= 1 && store->GetFieldOfType<Fields::IsSeenBanPopup>().value == 0) OpenReportReasonsInformation();
}

void ReportManager_ServiceInstaller::Install() { RegisterService(std::make_shared<ReportManager>(), "ReportManager"); }

}  // namespace Engagement
