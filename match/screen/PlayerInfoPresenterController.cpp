/*
 * Builds the seats of a match, places them round the table and turns player ids into calls on
 * seats. SetupTable creates the seats, so it must come before the Bind calls, which loop over
 * existing seats, and before SetupSeats, which gives them players and starts their staggered
 * appearance. allSeats_ stays in player order, aliveSeats_ loses players who are out, and
 * selectable_ holds the seats offered for a choice. A choice comes back through SelectPlayer or
 * OnSeatSelectionReported and leaves through the bound reporters. The lists hold plain pointers,
 * so the routines check a life token or the index again after a wait.
 */
#include "match/screen/PlayerInfoPresenterController.h"
#include "foundation/DataManager.h"
#include "match/screen/EmoteOption.h"

#include <algorithm>

#include "match/screen/PresenterUtility.h"
#include "match/screen/StagePresenter.h"
#include "platform/core/Debug.h"
#include "platform/core/Loop.h"
#include "platform/ui/TweenRunner.h"

namespace BoardGame::Kovra::Screen {

using namespace Platform::Ui;
using Platform::Debug;
using Logic::RoleList;
using Logic::SeatSide;
using NS = Logic::NightActionState;

namespace {

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Writes the enum numbers and not names, so roles 3 and 7 come out as "3, 7". The separator goes
// before every entry but the first.
std::string JoinRoles(const std::vector<RoleList>& roles)
{
    std::string out;
    for (size_t i = 0; i < roles.size(); ++i) {
        if (i) out += ", ";
        out += std::to_string(static_cast<int>(roles[i]));
    }
    return out;
}

// Applies the scale after a short wait. The seat may be destroyed in the meantime, for instance as
// a surplus seat in SetupSeats, so the raw pointer is used only after the life token has been
// checked.
Platform::Routine ScaleLater(std::weak_ptr<void> life, PlayerInfoPresenter* seat, float scale)
{
    co_await Platform::WaitForSeconds(0.03);
    if (!life.expired()) seat->Rect().localScale = {scale, scale, scale};
}

struct PresetsOwner {};
// Serves only as an owner address for the scaling routines. It has static lifetime, so it does not
// end with any controller, and the life token is what protects the routine from a seat that is
// gone.
PresetsOwner presetsOwner;

}  // namespace

// Creates the seats under the given parent in index order, so the position in the returned vector
// is the number in the seat's name. With keepScale the scale is 1, otherwise it depends on the
// number of seats. The parent's children are returned as plain pointers.
std::vector<PlayerInfoPresenter*> PlayerPresenterPresets::InstantiatePlayersObjects(int count, Widget& parent,
                                                                                  bool keepScale)
{
    float scale = 1;
    if (!keepScale) scale = GetScale(count);
    std::vector<PlayerInfoPresenter*> seats;
    for (int i = 0; i < count; ++i) {
        auto& seat = parent.Add<PlayerInfoPresenter>("Seat_" + std::to_string(i));
        seat.SetArtConfig(mainArtAsset);
        Platform::StartRoutine(&presetsOwner, ScaleLater(seat.LifeToken(), &seat, scale));
        seats.push_back(&seat);
    }
    return seats;
}

// The emote button is the economy side's: on when the configuration turns it on and the
// in-match item feature is there to sell the emotes.
bool PlayerPresenterPresets::IsEmoteFeatureActive()
{
    // The order of the tests matters: data is checked before it is dereferenced, and the factory
    // is looked up only when the configuration has the option on.
    auto data = Foundation::ServiceLocator::TryFind<Foundation::DataManager>();
    return data && data->GetFieldOfType<Foundation::DataFields::IsEmoteOptionActive>().value &&
           Foundation::ServiceLocator::TryFind<IEmoteOptionFactory>();
}

// Builds the position markers for all table sizes once. SetupSeats later hands out addresses of
// playerTransforms elements, so growing that vector afterwards would invalidate any such address
// still in use.
PlayerInfoPresenterController::PlayerInfoPresenterController(std::string name)
    : Widget(std::move(name)), mainParent(Add("mainParent")), tempParent(Add("tempParent"))
{
    auto& markers = Add("playerTransforms");
    // Three rings: 0-7 for 7-8 seats, 8-13 for 5-6, 14-23 for 9-10. Sides run round the
    // table from the local player's seat at the bottom.
    auto ring = [&](int first, int count) {
        for (int i = 0; i < count; ++i) {
            // With eight places, index 0 is Down, 1 to 3 are Left, 4 is Up and 5 to 7 are Right.
            // Up exists only for an even count, where one place lies exactly opposite the first.
            SeatSide side = i == 0 ? SeatSide::Down
                          : i < count / 2 ? SeatSide::Left
                          : i == count / 2 && count % 2 == 0 ? SeatSide::Up
                                                             : SeatSide::Right;
            // The board side splits the ring in two halves: with eight places, 0 to 3 are
            // LowerLeft and 4 to 7 are UpperRight. The local player's place therefore counts as
            // LowerLeft.
            BoardRelatedPosition board = i < count / 2 ? BoardRelatedPosition::LowerLeft : BoardRelatedPosition::UpperRight;
            PlayerTransformSide p(side, board);
            p.transform = &markers.Add("Position_" + std::to_string(first + i));
            // Places lie evenly on an ellipse, starting at the bottom. With eight places, index 0
            // is at (0, -620), index 2 at (-420, 0), index 4 at (0, 620) and index 6 at (420, 0),
            // apart from rounding.
            float angle = 3.14159265f * 2 * static_cast<float>(i) / static_cast<float>(count);
            p.transform->Rect().anchoredPosition = {-std::sin(angle) * 420.0f, -std::cos(angle) * 620.0f};
            playerTransforms.push_back(p);
        }
    };
    ring(0, 8);
    ring(8, 6);
    ring(14, 10);
}

// Picks a run of marker indexes for the table size. An odd count uses the ring of the next even
// size and leaves its last marker free: five players get 8 to 12, and 13 stays empty. Other counts
// give an empty list, which SetupSeats takes as an error.
std::vector<int> PlayerInfoPresenterController::GetTransformSidesForCount(int count)
{
    int first = 0;
    switch (count) {
        case 5: case 6: first = 8; break;
        case 7: case 8: first = 0; break;
        case 9: case 10: first = 14; break;
        default: return {};
    }
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(first + i);
    return out;
}

// An empty result means that the count is acceptable; otherwise the text is ready to be logged.
std::string PlayerInfoPresenterController::SeatCountError(int players)
{
    if (players >= MinSeats && players <= MaxSeats) return {};
    return "the match screen seats 5 to 10 players, not " + std::to_string(players);
}

// Creates the seats but gives them no players yet. On a bad count it returns false and leaves
// allSeats_ as it was, though art_ has already been replaced.
bool PlayerInfoPresenterController::SetupTable(std::shared_ptr<const Logic::VoiceChatTimeConfig> voiceChatTimeConfig,
                                               const Logic::InGameStaticConfigs* artConfig, int playerCount)
{
    // The list holds plain pointers to seats of an earlier selection, so it is emptied before the
    // new seats are made.
    selectable_.clear();
    art_ = artConfig;
    if (auto error = SeatCountError(playerCount); !error.empty()) {
        Debug::LogError("PlayerInfoPresenterController: " + error);
        return false;
    }
    PlayerPresenterPresets::SetArtConfig(artConfig);
    allSeats_ = PlayerPresenterPresets::InstantiatePlayersObjects(playerCount, mainParent, false);
    for (auto* seat : allSeats_) seat->SetVoiceChatTimeConfig(voiceChatTimeConfig);
    return true;
}

// Keeps the shared callbacks here and gives each seat lambdas that lead back to this object. Only
// seats that already exist are bound, so this has to follow SetupTable. The lambdas capture this,
// which holds because the seats live under mainParent.
void PlayerInfoPresenterController::BindSelectionCallbacks(
    std::function<std::any()> getData, std::function<void(NS)> openNightDialoguePopup,
    std::function<void(int, const std::string&, RoleList)> onReport, std::function<void(const std::any&)> setOnTimeOutData,
    Report selectionReporter, Report dialogueChoiceReporter)
{
    getData_ = std::move(getData);
    openNightDialogue_ = std::move(openNightDialoguePopup);
    setOnTimeOutData_ = std::move(setOnTimeOutData);
    selectionReporter_ = std::move(selectionReporter);
    dialogueChoiceReporter_ = std::move(dialogueChoiceReporter);
    for (auto* seat : allSeats_) {
        seat->SetSelectionCallbacks([this](const std::any& d, bool s) { OnSeatSelectionReported(d, s); }, onReport);
        seat->SetOnSelectedCallback([this](int id) { SelectPlayer(id); });
    }
}

// The seats know only the other player's id. The stored acceptChallenge_ and sendEmote_ also need
// the local id, which the two adapters add. They read myId_ when they are called, so binding
// before SetupSeats works.
void PlayerInfoPresenterController::BindInteractionCallbacks(std::function<void(const std::string&)> react,
                                                             std::function<void(int, int)> requestChallenge,
                                                             std::function<void(int, int)> acceptChallenge,
                                                             std::function<void(int, int, const std::string&)> sendEmote)
{
    acceptChallenge_ = std::move(acceptChallenge);
    sendEmote_ = std::move(sendEmote);
    for (auto* seat : allSeats_)
        seat->SetInteractionCallbacks(react, requestChallenge, [this](int id) { OnSeatAcceptChallenge(id); },
                                      [this](int target, const std::string& item) { OnSeatSendEmote(target, item); });
}

void PlayerInfoPresenterController::BindReserveVoiceChat(Action action)
{
    // The action is passed by copy, since each seat keeps its own; moving it would leave the later
    // seats with nothing.
    for (auto* seat : allSeats_) seat->SetReserveVoiceChatCallback(action);
}
void PlayerInfoPresenterController::BindRechargeSpeechTime(std::function<void(const std::string&)> action)
{
    for (auto* seat : allSeats_) seat->SetRechargeSpeechTimeCallback(action);
}
void PlayerInfoPresenterController::BindCancelVoiceChat(Action action)
{
    for (auto* seat : allSeats_) seat->SetCancelVoiceChatCallback(action);
}

void PlayerInfoPresenterController::OnSeatAcceptChallenge(int challengedId)
{
    // The challenged player goes first and the local player second. In the emote call the local
    // player comes first.
    if (acceptChallenge_) acceptChallenge_(challengedId, myId_);
}

void PlayerInfoPresenterController::OnSeatSendEmote(int targetId, const std::string& item)
{
    if (sendEmote_) sendEmote_(myId_, targetId, item);
}

// Seats the players so that the local one is at the bottom marker. It returns true as soon as the
// data is in place; the seats are still inactive then and appear one by one in AppearRoutine.
// doneAction runs when that routine ends and may be empty.
bool PlayerInfoPresenterController::SetupSeats(const std::vector<Logic::PlayerData>& players, int myId, Action doneAction)
{
    executedIds_.clear();
    int count = static_cast<int>(players.size());
    std::vector<int> positions = GetTransformSidesForCount(count);
    // myId is used as an index into players here and as a userId in GetSeatById, so the two must
    // agree for the local player. More players than seats is an error, while fewer is handled
    // below.
    if (positions.empty() || count > static_cast<int>(allSeats_.size()) || myId < 0 || myId >= count) {
        Debug::LogError("PlayerInfoPresenterController: cannot seat " + std::to_string(count) + " players at " +
                        std::to_string(allSeats_.size()) + " seats (my id " + std::to_string(myId) + ")");
        return false;
    }
    myId_ = myId;
    aliveSeats_.clear();
    int c = myId;
    for (int i = 0; i < count; ++i) {
        // The index wraps so that seating starts at the local player. With eight players and myId
        // 5, seats 5, 6 and 7 take markers 0, 1 and 2, then seat 0 takes marker 3, and seat 4 ends
        // on marker 7.
        if (c == count) c = 0;
        PlayerInfoPresenter* seat = allSeats_[c];
        seat->SetupSeat(players[c], &playerTransforms[positions[i]], &tempParent, i == 0, false, true, true);
        AddDefaultOptions(*seat);
        seat->SetActive(false);
        // This list therefore starts with the local player and follows the table, while allSeats_
        // keeps the order of the players vector.
        aliveSeats_.push_back(seat);
        ++c;
    }
    // Surplus seats have no player: they go.
    while (static_cast<int>(allSeats_.size()) > count) {
        PlayerInfoPresenter* extra = allSeats_.back();
        // The pointer leaves the list before the widget is destroyed, so allSeats_ never holds a
        // seat that is gone. aliveSeats_ needs no such step, because only seats with a player were
        // added to it.
        allSeats_.pop_back();
        if (extra->Parent()) extra->Parent()->DestroyChild(*extra);
    }
    Platform::StartRoutine(static_cast<BasePresenter*>(this), AppearRoutine(players.size(), std::move(doneAction)));
    return true;
}

// Brings the seats in one after another, a quarter of a second apart, so eight seats take about
// two seconds. They appear in player order and not in table order.
Platform::Routine PlayerInfoPresenterController::AppearRoutine(size_t count, Action doneAction)
{
    size_t shown = 0;
    for (size_t i = 0; i < allSeats_.size(); ++i) {
        co_await Platform::WaitForSeconds(0.25);
        // The list may have become shorter during the wait, so the index is tested again before it
        // is used.
        if (i >= allSeats_.size()) break;
        PlayerInfoPresenter* seat = allSeats_[i];
        // The seat goes back to its own parent before it is shown and animated, because SetupSeat
        // was given tempParent for the time of the placing.
        seat->ReturnToSetupParent();
        seat->Show();
        seat->PlayAppear();
        if (++shown == count) break;
    }
    if (doneAction) Platform::Loop::Guard("seats placed", doneAction);
}

// Adds the same set of options to every seat and hides those that an event has to switch on. The
// role, report and emoji options are not hidden here.
void PlayerInfoPresenterController::AddDefaultOptions(PlayerInfoPresenter& seat)
{
    seat.AddOption<PlayerRoleOption>();
    seat.AddOption<PlayerReportOption>();
    seat.AddOption<PlayerSpeakerOption>();
    seat.AddOption<PlayerEmojiOption>();
    seat.AddOption<PlayerNextIconOption>();
    seat.AddOption<PlayerDefenceOption>();
    seat.AddOption<PlayerLastmoveOption>();
    seat.AddOption<PlayerVoteNumberOption>();
    seat.AddOption<PlayerHandshakeSelectedOption>();
    seat.AddOption<PlayerChallengeOption>();
    seat.AddOption<PlayerChallengeAcceptedOption>();
    seat.AddOption<PlayerStickerOption>();
    seat.AddOption<PlayerVoteOption>();
    // The emote option (the economy side's) comes last, only with its feature on.
    if (PlayerPresenterPresets::IsEmoteFeatureActive())
        if (auto factory = Foundation::ServiceLocator::TryFind<IEmoteOptionFactory>()) factory->AddEmoteOption(seat, emoteConfigs_);
    // The results of GetOption are used without a null test because each of these types was added
    // just above. Dropping one of the AddOption calls means dropping its entry here too. The casts
    // give the braced list a single element type.
    for (auto* o : {static_cast<Widget*>(seat.GetOption<PlayerNextIconOption>()->content),
                    static_cast<Widget*>(seat.GetOption<PlayerDefenceOption>()->content),
                    static_cast<Widget*>(seat.GetOption<PlayerLastmoveOption>()->content),
                    static_cast<Widget*>(seat.GetOption<PlayerVoteNumberOption>()->content),
                    static_cast<Widget*>(seat.GetOption<PlayerHandshakeSelectedOption>()->content),
                    static_cast<Widget*>(seat.GetOption<PlayerChallengeOption>()->content),
                    static_cast<Widget*>(seat.GetOption<PlayerChallengeAcceptedOption>()->content),
                    static_cast<Widget*>(seat.GetOption<PlayerStickerOption>()->content),
                    static_cast<Widget*>(seat.GetOption<PlayerSpeakerOption>()->content)})
        o->SetActive(false);
    // Here the option itself is hidden, whereas the loop above hides only the content inside each
    // option.
    seat.GetOption<PlayerVoteOption>()->SetActive(false);
}

// Decides whether the local player may see a role as a teammate. Normally both roles must be
// fascist. Without the flag, a local Zulmek does not get that view: only Zulmek itself gives true,
// and other fascist seats give false.
bool PlayerInfoPresenterController::ShouldRevealToFascists(RoleList role, RoleList myRole, bool flag)
{
    bool a = PresenterUtility::IsFascist(myRole) && PresenterUtility::IsFascist(role);
    if (flag || myRole != RoleList::Zulmek) return a;
    return role == RoleList::Zulmek;
}

// Role i belongs to seat i, not to the player with userId i. The local role is taken from myId_,
// so SetupSeats has to come first. roles_ is replaced even when the local id has no entry and
// nothing is shown.
void PlayerInfoPresenterController::SetPlayerRoles(const std::vector<RoleList>& roles, bool leaderKnowsFascists)
{
    Debug::Log("Player Roles: " + JoinRoles(roles));
    roles_ = roles;
    if (myId_ < 0 || myId_ >= static_cast<int>(roles.size())) {
        Debug::LogWarning("PlayerInfoPresenterController: " + std::to_string(roles.size()) +
                          " roles hold none for my id " + std::to_string(myId_) + "; roles not shown");
        return;
    }
    if (roles.size() < allSeats_.size())
        Debug::LogWarning("PlayerInfoPresenterController: " + std::to_string(roles.size()) + " roles for " +
                          std::to_string(allSeats_.size()) + " seats");
    RoleList mine = roles[myId_];
    // Both limits are needed: extra roles are ignored, and seats beyond the end of the roles keep
    // the role they had.
    for (size_t p = 0; p < roles.size() && p < allSeats_.size(); ++p)
        allSeats_[p]->SetRole(roles[p], mine, ShouldRevealToFascists(roles[p], mine, leaderKnowsFascists));
}

void PlayerInfoPresenterController::RestoreSeatsAfterRejoin(const std::vector<Logic::PlayerData>& players, int myId,
                                                            const RejoinSeatState& state,
                                                            const std::vector<int>& deserterIds,
                                                            const std::vector<int>& executedIds, bool leaderKnowsFascists)
{
    // The seats are filled but still inactive when this returns, so the state below is applied
    // before they appear. If seating fails, nothing else is restored.
    if (!SetupSeats(players, myId, nullptr)) return;
    SetPlayerRoles(state.roles, leaderKnowsFascists);
    // One id at a time: executed, deserted (out of the alive list too) or killed otherwise.
    for (int id : state.deadIds) {
        // Execution is tested first, so an id in both lists is shown as executed. MarkDeserters
        // leaves the seat in aliveSeats_, which is why that branch removes it separately.
        if (Contains(executedIds, id)) MarkPlayersOut({id}, true, true);
        else if (Contains(deserterIds, id)) {
            MarkDeserters({id});
            if (auto* seat = GetSeatById(id)) RemoveFromAlive(seat);
        } else MarkPlayersOut({id}, false, true);
    }
    // The exit id of -1 means that nobody is put out here, as deaths were restored above. They had
    // to come first, because a silenced id of -2 below stands for every seat still alive.
    ShowLastMoveMark(state.finalShotTargetId, -1, true, 26);
    SetSilenced(state.silencedId, true);
    SetDefencePlayers(&state.inDefenceIds, true);
    MarkPlayersOffline(state.offlineIds);
    for (int id : state.revealedRoleIds) RevealRoleOf(id);
}

// ---- lookups ---------------------------------------------------------------------------------

PlayerInfoPresenter* PlayerInfoPresenterController::GetSeatById(int id) const
{
    // Any negative id means the local player. Callers for whom -1 means nobody must therefore test
    // for it before the lookup, or they would change the local player's own seat.
    if (id < 0) id = myId_;
    for (auto* seat : allSeats_)
        if (seat->playerData.userId == id) return seat;
    return nullptr;
}

// Looks up a seat and warns when there is none. The set of operation and id pairs limits the
// warning to the first time for each pair, so a call repeated every frame does not flood the log.
// The pair is inserted only when the seat is missing.
PlayerInfoPresenter* PlayerInfoPresenterController::SeatOrLog(int id, const char* operation)
{
    PlayerInfoPresenter* seat = GetSeatById(id);
    if (!seat && loggedMissing_.insert({operation, id}).second)
        Debug::LogWarning(std::string("PlayerInfoPresenterController.") + operation + ": no seat for id " +
                          std::to_string(id));
    return seat;
}

std::vector<int> PlayerInfoPresenterController::GetAllPlayerIds() const
{
    std::vector<int> ids;
    for (auto* seat : allSeats_) ids.push_back(seat->playerData.userId);
    return ids;
}

// The pointer leads into the seat itself, so it is valid only as long as the seat exists.
// GetAllPlayerData returns copies, which can be kept.
const Logic::PlayerData* PlayerInfoPresenterController::GetPlayerData(int id) const
{
    auto* seat = GetSeatById(id);
    return seat ? &seat->playerData : nullptr;
}

std::vector<Logic::PlayerData> PlayerInfoPresenterController::GetAllPlayerData() const
{
    std::vector<Logic::PlayerData> all;
    for (auto* seat : allSeats_) all.push_back(seat->playerData);
    return all;
}

std::string PlayerInfoPresenterController::GetAvatarSprite(int id) const
{
    auto* seat = GetSeatById(id);
    return seat ? seat->avatar.spriteId : std::string();
}

RoleList PlayerInfoPresenterController::GetRoleAt(size_t position) const
{
    // Takes a position in allSeats_, not a player id, so negative ids have no special meaning
    // here. A position past the end gives None.
    return position < allSeats_.size() ? allSeats_[position]->GetRole() : RoleList::None;
}

std::string PlayerInfoPresenterController::GetRoleNameAt(size_t position) const
{
    return position < allSeats_.size() ? allSeats_[position]->GetRoleName() : std::string();
}

// ---- local player's actions --------------------------------------------------------------------

void PlayerInfoPresenterController::SendReact(const std::string& reactId)
{
    // -1 finds the local seat. Nothing happens when the local player is not seated or no callback
    // was bound.
    if (auto* me = GetSeatById(-1); me && me->react) me->react(reactId);
}
void PlayerInfoPresenterController::RequestChallenge()
{
    // Aims at the id last given to SetSpeaker, which stays stored after that player has stopped
    // speaking.
    if (auto* me = GetSeatById(-1); me && me->requestChallenge) me->requestChallenge(myId_, currentSpeakerId_);
}
void PlayerInfoPresenterController::ReserveVoiceChatTurn()
{
    if (auto* me = GetSeatById(-1); me && me->reserveVoiceChat) me->reserveVoiceChat();
}
void PlayerInfoPresenterController::CancelVoiceChatTurn()
{
    if (auto* me = GetSeatById(-1); me && me->cancelVoiceChat) me->cancelVoiceChat();
}
void PlayerInfoPresenterController::RechargeSpeechTime(const std::string& currency)
{
    if (auto* me = GetSeatById(-1); me && me->rechargeSpeechTime) me->rechargeSpeechTime(currency);
}

// ---- table-wide ----------------------------------------------------------------------------------

void PlayerInfoPresenterController::SetSeatDimmed(int id, bool state)
{
    if (auto* s = SeatOrLog(id, "SetSeatDimmed")) s->SetDimmed(state);
}
void PlayerInfoPresenterController::SetSeatsDimmed(const std::vector<int>& ids, bool state)
{
    for (int id : ids) SetSeatDimmed(id, state);
}
void PlayerInfoPresenterController::DimAllSeats()
{
    // Also takes the glow off each seat, which SetSeatsDimmed leaves alone.
    for (auto* s : allSeats_) {
        s->SetDimmed(true);
        s->SetGlowParticle("", false);
    }
}
void PlayerInfoPresenterController::ResetAllSeatMarks()
{
    // Brings the seats to the dimmed state between turns. Glows, votes, silence and last-move
    // marks are left alone and have their own calls.
    for (auto* s : allSeats_) {
        s->SetDimmed(true);
        s->SetNextIcon(false);
        if (auto* o = s->GetOption<PlayerSpeakerOption>()) o->content->SetActive(false);
        s->SetTimerFill(0);
    }
}
void PlayerInfoPresenterController::SetGlowOnSeats(const std::vector<int>& ids, const std::string& particle, bool state)
{
    for (int id : ids)
        if (auto* s = SeatOrLog(id, "SetGlowOnSeats")) s->SetGlowParticle(particle, state);
}
void PlayerInfoPresenterController::ClearAllGlows()
{
    for (auto* s : allSeats_) s->SetGlowParticle("", false);
}
void PlayerInfoPresenterController::ShowToBeVoted(int id, int nextId, bool state)
{
    // Switching off ends the pulse but does not dim the seat again; that takes a separate call.
    if (auto* s = SeatOrLog(id, "ShowToBeVoted")) {
        s->PulseWithGlow(art_ ? art_->GetPlayerGlow(Logic::PlayerGlowType::Yellow) : "", state);
        if (state) s->SetDimmed(false);
    }
    // -1 means that nobody is next. Without this test the lookup would turn it into the local
    // player's seat.
    if (nextId != -1)
        if (auto* n = SeatOrLog(nextId, "ShowToBeVoted")) n->SetNextIcon(state);
}
void PlayerInfoPresenterController::SetSpeaker(int speakerId, int nextSpeakerId, bool state, bool isMute)
{
    // Stored before the lookup and whatever state is, because RequestChallenge needs it later.
    currentSpeakerId_ = speakerId;
    if (auto* s = SeatOrLog(speakerId, "SetSpeaker")) {
        s->SetSpeaking(state, speakerId != myId_, isMute);
        s->SetDimmed(!state);
    }
    if (nextSpeakerId != -1)
        if (auto* n = SeatOrLog(nextSpeakerId, "SetSpeaker")) n->SetNextIcon(state);
}
void PlayerInfoPresenterController::ShowNextIcon(int nextId)
{
    // Sets the icon on one living seat and clears it on the others in the same pass. An id that no
    // living seat has clears them all.
    for (auto* s : aliveSeats_) s->SetNextIcon(s->playerData.userId == nextId);
}
void PlayerInfoPresenterController::ShowVoteOption(int voter)
{
    // Showing works on a single seat and leaves the others as they are, so several voters can be
    // shown at once. A negative id hides the option on every living seat.
    if (voter >= 0) {
        if (auto* s = SeatOrLog(voter, "ShowVoteOption")) s->SetVoteOptionVisible(true);
        return;
    }
    for (auto* s : aliveSeats_) s->SetVoteOptionVisible(false);
}
void PlayerInfoPresenterController::ShowVoteNumber(int id, int n)
{
    if (auto* s = SeatOrLog(id, "ShowVoteNumber")) s->SetVoteNumber(true, n);
}
void PlayerInfoPresenterController::SetAllVoteNumberState(bool state)
{
    for (auto* s : allSeats_) s->SetVoteNumber(state, 0);
}
void PlayerInfoPresenterController::ShowElectionVotes(const std::vector<std::pair<int, bool>>& votes)
{
    for (const auto& [id, yes] : votes)
        if (auto* s = SeatOrLog(id, "ShowElectionVotes")) s->ShowElectCard(yes);
}
void PlayerInfoPresenterController::SetPresident(int id)
{
    // The mark is cleared everywhere first, so at most one seat carries it. The candidate mark
    // below works in the same way.
    for (auto* s : allSeats_) s->HidePresidentMark();
    if (auto* s = SeatOrLog(id, "SetPresident")) s->ShowPresidentMark();
    presidentId_ = id;
}
void PlayerInfoPresenterController::SetChancellorCandidate(int id)
{
    for (auto* s : allSeats_) s->HideChancellorCandidateMark();
    if (auto* s = SeatOrLog(id, "SetChancellorCandidate")) s->ShowChancellorCandidateMark();
    chancellorCandidateId_ = id;
}
void PlayerInfoPresenterController::HideAllChancellorCandidateMarks()
{
    for (auto* s : allSeats_) s->HideChancellorCandidateMark();
}
void PlayerInfoPresenterController::ShowChallengeAccepted(int acceptedId, bool state)
{
    // Once a challenge is accepted, the open offers on the living seats are withdrawn. With a
    // negative id, true does only this, and false clears the accepted mark on every living seat.
    if (state)
        for (auto* s : aliveSeats_) s->HideChallengeOffer();
    if (acceptedId >= 0) {
        if (auto* s = SeatOrLog(acceptedId, "ShowChallengeAccepted")) s->SetChallengeAcceptedMark(state);
    } else if (!state) {
        for (auto* s : aliveSeats_) s->SetChallengeAcceptedMark(false);
    }
}
void PlayerInfoPresenterController::SetDefencePlayers(const std::vector<int>* ids, bool state)
{
    // Null keeps the stored list and changes nothing, while an empty list replaces it. Only ids in
    // the new list are touched, so call SetDefendersHammer(false) before replacing the list if
    // earlier hammers have to go.
    if (!ids) return;
    inDefenceIds_ = *ids;
    SetDefendersHammer(state);
}
void PlayerInfoPresenterController::SetDefendersHammer(bool state)
{
    for (int id : inDefenceIds_)
        if (auto* s = SeatOrLog(id, "SetDefendersHammer")) s->SetHammer(state);
}
void PlayerInfoPresenterController::SetSilenced(int id, bool state)
{
    // -2 stands for all living seats. Other negative ids are ignored on purpose of the id >= 0
    // test, since the lookup would read them as the local player.
    if (id == -2) {
        for (auto* s : aliveSeats_) s->SetSilenced(state);
    } else if (id >= 0) {
        if (auto* s = SeatOrLog(id, "SetSilenced")) s->SetSilenced(state);
    }
}
void PlayerInfoPresenterController::RemoveFromAlive(PlayerInfoPresenter* seat)
{
    // Removes the seat from the living only; it stays in allSeats_ and can still be looked up. Do
    // not call this inside a loop over aliveSeats_, because the erase invalidates its iterators.
    aliveSeats_.erase(std::remove(aliveSeats_.begin(), aliveSeats_.end(), seat), aliveSeats_.end());
}
void PlayerInfoPresenterController::MarkPlayersOut(const std::vector<int>& ids, bool isExecuted, bool state)
{
    for (int id : ids) {
        // -1 means nobody. Passed on, it would reach the local player's seat and mark that one
        // dead.
        if (id == -1) continue;
        auto* s = SeatOrLog(id, "MarkPlayersOut");
        if (!s) continue;
        RemoveFromAlive(s);
        // The Contains test keeps each id in executedIds_ once, even if the same execution is
        // reported again.
        if (isExecuted && !Contains(executedIds_, id)) executedIds_.push_back(id);
        s->SetDeadState(state, true, isExecuted);
    }
}
void PlayerInfoPresenterController::MarkDeserters(const std::vector<int>& ids)
{
    // Changes only how the seat looks. The player stays in aliveSeats_ until someone calls
    // RemoveFromAlive or MarkPlayersOut.
    for (int id : ids) {
        if (id == -1) continue;
        if (auto* s = SeatOrLog(id, "MarkDeserters")) s->SetDeserted(true, true);
    }
}
void PlayerInfoPresenterController::MarkPlayersOffline(const std::vector<int>& ids)
{
    for (int id : ids)
        if (auto* s = SeatOrLog(id, "MarkPlayersOffline")) s->SetLeft(true);
}
void PlayerInfoPresenterController::SetPlayerLeft(int id, bool state)
{
    if (auto* s = SeatOrLog(id, "SetPlayerLeft")) s->SetLeft(state);
}
void PlayerInfoPresenterController::ShowLastMoveMark(int id, int exitPlayerId, bool state, int feature)
{
    // The leaving player is handled before the early return, so an exit takes effect even when
    // there is no target to mark. Either id may be -1 independently of the other.
    MarkPlayersOut({exitPlayerId}, false, state);
    if (id == -1) return;
    Debug::Log("id in set " + std::to_string(feature) + " : " + std::to_string(id));
    if (auto* s = SeatOrLog(id, "ShowLastMoveMark")) s->SetLastMoveMark(feature, state);
}
void PlayerInfoPresenterController::HideAllLastMoveMarks()
{
    // Covers the dead seats as well, whereas ResetLastMoveMarks clears only the living and leaves
    // marks on players who are out.
    for (auto* s : allSeats_) s->SetLastMoveMark(40, false);
}
void PlayerInfoPresenterController::ResetLastMoveMarks()
{
    for (auto* s : aliveSeats_) s->SetLastMoveMark(40, false);
}
void PlayerInfoPresenterController::HideFinalShotMark()
{
    // Stops at the first seat that reports success, so one call hides at most one mark.
    for (auto* s : allSeats_)
        if (s->TryHideFinalShotMark()) return;
}
void PlayerInfoPresenterController::ShowHandshakeSelection(std::pair<int, int> idAndIndex, bool state)
{
    // The first number of the pair is the seat's id, the second is the number shown on it.
    if (auto* s = SeatOrLog(idAndIndex.first, "ShowHandshakeSelection")) s->SetHandshakeNumber(state, idAndIndex.second);
}
void PlayerInfoPresenterController::ClearHandshakeSelections()
{
    for (auto* s : aliveSeats_) s->SetHandshakeNumber(false, 0);
}
void PlayerInfoPresenterController::SetSpeakerInteractable(int id, bool state)
{
    if (auto* s = SeatOrLog(id, "SetSpeakerInteractable")) s->SetSpeakerInteractable(state);
}
void PlayerInfoPresenterController::SetTimerFill(int id, float value)
{
    if (auto* s = SeatOrLog(id, "SetTimerFill")) s->SetTimerFill(value);
}
void PlayerInfoPresenterController::StartTimerGlow(int id, float seconds)
{
    if (auto* s = SeatOrLog(id, "StartTimerGlow")) s->StartTimerGlow(seconds);
}
void PlayerInfoPresenterController::ResetAllTimerRings()
{
    for (auto* s : allSeats_) s->SetTimerFill(0);
}

void PlayerInfoPresenterController::StopSeatTimer()
{
    // An empty handle means that no timer is running, and then no ring is touched. Resetting the
    // handle makes a second call harmless.
    if (!seatTimerRoutine_) return;
    Platform::StopRoutine(seatTimerRoutine_);
    seatTimerRoutine_ = {};
    if (auto* seat = GetSeatById(seatTimerPlayer_)) seat->SetTimerRingVisible(false);
}

void PlayerInfoPresenterController::StartSeatTimer(std::shared_ptr<Featurs::Timer::TimerDto> timer)
{
    // A null timer returns before the stop, so a countdown already running goes on.
    if (!timer) return;
    seatTimer_ = timer;
    StopSeatTimer();
    // The routine holds the timer weakly and seatTimer_ holds it strongly. If the timer goes away,
    // the remaining time reads as 0 and the countdown ends by itself.
    std::weak_ptr<Featurs::Timer::TimerDto> weak = timer;
    seatTimerRoutine_ = Platform::StartRoutine(
        static_cast<BasePresenter*>(this), SeatTimerRoutine(timer->PlayerId(), timer->Duration(), [weak] {
            auto t = weak.lock();
            return t ? t->RemainingTime() : 0.0f;
        }));
}

void PlayerInfoPresenterController::StartSeatTimer(int playerId, float duration, float left)
{
    StopSeatTimer();
    // Turns the time left into a fixed end on the loop's clock, so uneven frames add no error.
    // With a duration of 30 and 12 left, the ring starts at 12 / 30 = 0.4.
    double end = Platform::Loop::Main().Time() + left;
    seatTimerRoutine_ = Platform::StartRoutine(
        static_cast<BasePresenter*>(this), SeatTimerRoutine(playerId, duration, [end] {
            return static_cast<float>(end - Platform::Loop::Main().Time());
        }));
}

// Drives the ring of one seat frame by frame. The remaining time comes from a function, so both
// StartSeatTimer overloads share this loop.
Platform::Routine PlayerInfoPresenterController::SeatTimerRoutine(int playerId, float duration,
                                                                  std::function<float()> remaining)
{
    PlayerInfoPresenter* seat = SeatOrLog(playerId, "StartSeatTimer");
    if (!seat) co_return;
    seatTimerPlayer_ = playerId;
    auto life = seat->LifeToken();
    seat->SetTimerRingVisible(true);
    seat->StartTimerGlow(duration);
    // Ends when less than one second remains, not at zero. With a duration of 30 the last fill
    // drawn is about 0.03 before the ring is hidden.
    while (remaining() >= 1) {
        // The seat may be destroyed between two frames, so the token is checked before each use of
        // the pointer.
        if (life.expired()) co_return;
        seat->SetTimerFill(duration > 0 ? remaining() / duration : 0);
        co_await Platform::NextFrame{};
    }
    if (!life.expired()) seat->SetTimerRingVisible(false);
    // Clears the handle after a normal end, so that StopSeatTimer later finds nothing to stop.
    seatTimerRoutine_ = {};
}

void PlayerInfoPresenterController::SetupPlayersVoiceChatData(const std::vector<std::pair<int, Logic::PlayerVoiceData>>& data)
{
    for (const auto& [id, d] : data)
        if (auto* s = SeatOrLog(id, "SetupPlayersVoiceChatData")) s->SetVoiceChatData(d);
}
void PlayerInfoPresenterController::TurnOnAllVoiceChatPresenters()
{
    for (auto* s : allSeats_) s->TurnOnVoiceChatPresenter();
}
void PlayerInfoPresenterController::TurnOffAllVoiceChatPresenters()
{
    for (auto* s : allSeats_) s->TurnOffVoiceChatPresenter();
}
void PlayerInfoPresenterController::StartSpeakerTimer(int id)
{
    if (auto* s = SeatOrLog(id, "StartSpeakerTimer")) s->StartVoiceChatTimer();
}
void PlayerInfoPresenterController::StopAllVoiceChatTimers()
{
    for (auto* s : allSeats_) s->StopVoiceChatTimer();
}
void PlayerInfoPresenterController::HighlightSpeakerSeat(size_t position)
{
    // Compares positions in allSeats_, not player ids. A position past the end brings every seat
    // back to its default scale.
    for (size_t i = 0; i < allSeats_.size(); ++i)
        if (i == position) allSeats_[i]->SetSpeakerScale();
        else allSeats_[i]->SetDefaultScale();
}
void PlayerInfoPresenterController::ResetAllSeatScales()
{
    for (auto* s : allSeats_) s->SetDefaultScale();
}
void PlayerInfoPresenterController::ShrinkSeatsExcept(bool state, const std::vector<int>* exceptIds)
{
    // A list of exceptions shrinks the other living seats whatever state is, and false without a
    // list shrinks all of them. Only true without a list brings them back. The local player's seat
    // is never shrunk.
    if (exceptIds || !state) {
        // A named empty vector lets the reference below bind to either case without copying the
        // caller's list.
        static const std::vector<int> none;
        const std::vector<int>& except = exceptIds ? *exceptIds : none;
        for (auto* s : aliveSeats_)
            if (!Contains(except, s->playerData.userId) && s->playerData.userId != myId_) s->ScaleTo(0, 1, Ease::InOutQuad);
        return;
    }
    for (auto* s : aliveSeats_) s->ScaleTo(0.8f, 1, Ease::InOutQuad);
}
void PlayerInfoPresenterController::SetPermissionForAllSeats(bool flag)
{
    for (auto* s : allSeats_) s->SetProfilePermission(flag);
}
void PlayerInfoPresenterController::ShowReact(const std::string& react, int giverId)
{
    // Uses the plain lookup, so a react from an unknown giver is dropped without a warning.
    if (auto* s = GetSeatById(giverId)) s->ShowReact(react);
}
void PlayerInfoPresenterController::DisableMyRolePresenter()
{
    if (auto* me = GetSeatById(-1)) me->DisableRolePresenter();
}
void PlayerInfoPresenterController::EnableMyRolePresenter()
{
    if (auto* me = GetSeatById(-1)) me->EnableRolePresenter();
}
void PlayerInfoPresenterController::SlideDownMyRole()
{
    if (auto* me = GetSeatById(-1)) me->SlideRoleDown();
}
void PlayerInfoPresenterController::SlideUpMyRole()
{
    if (auto* me = GetSeatById(-1)) me->SlideRoleUp();
}
void PlayerInfoPresenterController::SetFascistTeamMarks(bool state)
{
    // Team marks appear only when the local player is on that team; for anyone else the call does
    // nothing. The Zulmek seat is left out, so its frame has to be handled elsewhere if it is
    // wanted.
    auto* me = GetSeatById(-1);
    if (!me || !me->IsFascist()) return;
    for (auto* s : allSeats_)
        if (s->GetRole() != RoleList::Zulmek && s->IsFascist()) s->SetPartyFrame(state);
}

// Builds the button actions for a night dialogue, in button order, each paired with the data
// getter. getData_ is read while the list is built, so BindSelectionCallbacks must come first. A
// state without a dialogue gives an empty list.
std::vector<DialogueCallbackModel> PlayerInfoPresenterController::GetNightDialogueCallbacks(NS state)
{
    auto report = [this](std::any data) {
        return [this, data] { OnSeatSelectionReported(data, false); };
    };
    auto choice = [this] { return [this] { ReportDialogueChoice(std::any(), false); }; };
    switch (state) {
        case NS::YesNoChoice:
        case NS::AbilityUse:  // the die-hard's inquiry prompt: the same yes and no
            // The first entry answers no and the second yes. The answers are bool and not int, so
            // OnSeatSelectionReported does not mistake them for player ids 0 and 1 and only passes
            // them to the reporter.
            return {{report(std::any(false)), getData_}, {report(std::any(true)), getData_}};
        case NS::MayorDecision:
            // The mayor may cancel the vote: -2 is stored as the answer.
            return {{[this] {
                         if (setOnTimeOutData_) setOnTimeOutData_(std::any(-2));
                     },
                     getData_}};
        case NS::GodfatherAction:
            // The two actions are looked up when the button is used, not when the list is built,
            // so SetGodfatherDialogueActions may be called in between.
            return {{[this] {
                         if (godfatherShot_) godfatherShot_();
                     },
                     getData_},
                    {[this] {
                         if (godfatherGuess_) godfatherGuess_();
                     },
                     getData_}};
        case NS::ExecutePlayer:
        case NS::InspectPlayer:
        case NS::SpecialElection:
        case NS::ChancellorCandidate: return {{choice(), getData_}};
        // Two choices are offered, and both report empty data. Only the first comes with a data
        // getter, so whoever reads the list must allow for an empty one.
        case NS::ChangeChancellorCandidate: return {{choice(), getData_}, {choice(), nullptr}};
        default: return {};
    }
}

void PlayerInfoPresenterController::SetGodfatherDialogueActions(Action shot, Action guess)
{
    godfatherShot_ = std::move(shot);
    godfatherGuess_ = std::move(guess);
}

void PlayerInfoPresenterController::ReportDialogueChoice(const std::any& data, bool sendInstantly)
{
    if (dialogueChoiceReporter_) dialogueChoiceReporter_(data, sendInstantly);
}

void PlayerInfoPresenterController::RevealRoleOf(int playerId)
{
    if (auto* s = SeatOrLog(playerId, "RevealRoleOf")) s->RevealRoleAtEnd(this, true);
}

void PlayerInfoPresenterController::RevealAllRolesAtEnd(Action showContinueButton)
{
    Platform::StartRoutine(static_cast<BasePresenter*>(this), RevealRoutine(std::move(showContinueButton)));
}

Platform::Routine PlayerInfoPresenterController::RevealRoutine(Action showContinueButton)
{
    for (size_t i = 0; i < allSeats_.size(); ++i) {
        // Half a second passes before each seat, so ten seats take about five seconds before the
        // continue action runs. The index is tested again afterwards because the list may have
        // changed during the wait.
        co_await Platform::WaitForSeconds(0.5);
        if (i < allSeats_.size()) allSeats_[i]->RevealRoleAtEnd(this, true);
    }
    if (showContinueButton) Platform::Loop::Guard("reveal done", showContinueButton);
}

// ---- selection -------------------------------------------------------------------------------------

void PlayerInfoPresenterController::EnableSelectors(const std::vector<int>& ids, bool sendInstantly)
{
    // Starts a new selection. Selectors of seats from the previous list are not hidden here, and
    // unknown ids are logged and skipped.
    selectable_.clear();
    for (int id : ids)
        if (auto* s = SeatOrLog(id, "EnableSelectors")) {
            selectable_.push_back(s);
            s->EnableSelector(sendInstantly);
        }
}

void PlayerInfoPresenterController::SetSelectorSprite(Logic::SelectorType type)
{
    // Reaches only the seats in selectable_, so it has an effect only after EnableSelectors.
    // Without an art configuration the name passed on is empty.
    std::string name = art_ ? art_->GetSelectorSprite(type) : "";
    for (auto* s : selectable_) s->SetSelectorAnimation(name);
}

void PlayerInfoPresenterController::SetSelectorAnimation(NS nightAction)
{
    SetSelectorSprite(ConvertNightStateToSelector(nightAction));
}

void PlayerInfoPresenterController::SetAllSelectorsInteractable(bool state, bool setSelectorOff)
{
    for (auto* s : allSeats_) s->SetSelectorInteractable(state, setSelectorOff);
}

// Stores the choice as the data for a time-out and hides the selectors of the other offered seats.
// Both the seats' selected callback and an int report lead here; a second call with the same id
// stores the same values again and changes nothing more.
void PlayerInfoPresenterController::SelectPlayer(int playerId)
{
    if (setOnTimeOutData_) setOnTimeOutData_(std::any(playerId));
    selectedPlayerId_ = playerId;
    for (auto* s : selectable_)
        if (s->playerData.userId != playerId) s->HideSelector();
}

void PlayerInfoPresenterController::OnSeatSelectionReported(const std::any& data, bool sendInstantly)
{
    // The pointer form of any_cast gives null for another type instead of throwing, and it matches
    // int exactly. The selection is made before the report, so the time-out data is already up to
    // date when the reporter runs.
    if (const int* id = std::any_cast<int>(&data)) SelectPlayer(*id);
    if (selectionReporter_) selectionReporter_(data, sendInstantly);
}

}  // namespace BoardGame::Kovra::Screen
