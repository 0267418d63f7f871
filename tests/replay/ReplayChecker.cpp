/*
 * Replays a recorded match, command by command, against a second statement of the game's rules and
 * collects what disagrees as faults in a Verdict. Check parses the history, tests its frame, lets
 * one of two referees play it and at last compares the winner with the statistics record. A
 * referee's Play sets the command number and hands each command to Step, which updates the table
 * state and calls the end test where a match can be decided. Both referees build on Table, and the
 * verdict is shared by reference. Set-up must come before the deal, and the deal before the moves,
 * because they size the seat vectors that later steps index. A fault is recorded and the replay
 * goes on.
 */
#include "tests/replay/ReplayChecker.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace ReplayCheck {

namespace {

using Json = nlohmann::json;

// Parsing is told not to throw: a file that cannot be opened or parsed gives a discarded value,
// which At and Int then treat like an object without the key.
Json ReadJsonFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Json::parse(buffer.str(), nullptr, false);
}

// Booleans read as 1 or 0, so a true/false flag can be compared with a side number. Strings go
// through stoi, which takes leading digits ("12a" gives 12), and its exceptions end in the
// fallback. The default -1 is no valid seat, so Alive refuses it.
int Int(const Json& j, const char* key, int fallback = -1)
{
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_number_integer()) return it->get<int>();
    if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
    if (it->is_string()) try {
            return std::stoi(it->get<std::string>());
        } catch (...) {
        }
    return fallback;
}

// A missing key gives a shared null value. Calls can therefore be nested and looped over without
// checks, since a null has no elements and size 0. The result refers into j, so j must outlive it.
const Json& At(const Json& j, const char* key)
{
    static const Json none;
    if (!j.is_object()) return none;
    auto it = j.find(key);
    return it == j.end() ? none : *it;
}

// Entries that are not integers are skipped, so the result can be shorter than the list; no list
// at all gives an empty vector.
std::vector<int> Ints(const Json& j)
{
    std::vector<int> out;
    if (j.is_array())
        for (const auto& v : j)
            if (v.is_number_integer()) out.push_back(v.get<int>());
    return out;
}

// Keeps one entry per card, with -1 for a card without an id, so the size is the number of cards
// and callers may count by it.
std::vector<int> CardIds(const Json& cards)
{
    std::vector<int> out;
    if (cards.is_array())
        for (const auto& c : cards) out.push_back(Int(c, "Id"));
    return out;
}

// The role set of one rule set for one seat count, as role number -> count.
std::map<int, int> RoleCounts(const Json& rolesConfig, int configId, int players)
{
    // Translates the role names of the configuration into the numbers used by the dealt roles. A
    // name not listed here adds nothing. An empty result means that no set fits the seat count,
    // which the referees' Setup takes as "does not seat".
    static const std::map<std::string, int> numbers = {
        {"Mayor", 0},   {"NormalKovra", 1}, {"DieHard", 2},      {"Godfather", 3},     {"NormalCitizen", 4},
        {"Doctor", 5},  {"DrLecter", 6},    {"Detective", 7},    {"Professional", 8},  {"Psychiatrist", 9},
        {"TempKovra", 12}, {"Liberal", 14}, {"Fascist", 15},     {"Zulmek", 16},       {"Radical", 17}};
    std::map<int, int> counts;
    for (const auto& set : At(rolesConfig, "defaultRolesConfig"))
        if (Int(set, "configId") == configId)
            for (const auto& card : At(set, "cards"))
                if (Int(card, "playerCounts") == players)
                    for (const auto& r : At(card, "roleCountData")) {
                        auto it = numbers.find(r.value("role", std::string()));
                        // Adds up, so a role listed twice in one card counts both times, and an
                        // entry without a count stands for one player.
                        if (it != numbers.end()) counts[it->second] += r.value("count", 1);
                    }
    return counts;
}

// The first entry with this rule set decides; -1 when there is none.
int RoleConfigId(const Json& gameConfigs, const char* ruleSet)
{
    for (const auto& c : At(gameConfigs, "gameConfigs"))
        if (c.value("ruleSet", std::string()) == ruleSet) return Int(c, "roleConfigId");
    return -1;
}

// The history's commands in order, or a fault when it is no list of {"data": text}.
std::vector<Json> Commands(const std::string& historyText, std::vector<std::string>& faults)
{
    std::vector<Json> out;
    Json records = Json::parse(historyText, nullptr, false);
    if (!records.is_array()) {
        faults.push_back("the history is not a JSON list");
        return out;
    }
    for (const auto& r : records) {
        const Json& data = At(r, "data");
        // Each record carries its command as JSON text inside JSON, hence the second parse. Data
        // that is not a string becomes null and is caught by the object test below.
        Json command = data.is_string() ? Json::parse(data.get<std::string>(), nullptr, false) : Json();
        if (!command.is_object()) {
            faults.push_back("record " + std::to_string(out.size()) + " holds no command");
            // Drops the records read so far as well: Check stops on an empty list, so a half-read
            // history is not played.
            return {};
        }
        out.push_back(std::move(command));
    }
    return out;
}

// Faults of the frame every history shares: numbers rise, set-up first and once, the end last.
void CheckFrame(const std::vector<Json>& commands, std::vector<std::string>& faults)
{
    // Starting from 0 means the first number must be at least 1; a command without a number reads
    // as -1 and is a fault.
    int last = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        const int number = Int(commands[i], "commandNumber");
        const int op = Int(commands[i], "opCode");
        if (number <= last) faults.push_back("command " + std::to_string(number) + " does not rise");
        // Moves on even after a fault, so one step back is reported once: in 1, 5, 3, 4 only the 3
        // is named.
        last = number;
        // Unequal in two ways: a set-up anywhere but at record 0, or anything else at record 0.
        // The next line does the same for opcode 41 and the last record.
        if ((op == 0) != (i == 0)) faults.push_back("set-up at record " + std::to_string(i));
        if ((op == 41) != (i + 1 == commands.size())) faults.push_back("finish at record " + std::to_string(i));
    }
}

class Log {
public:
    // Keeps a reference, so the verdict must outlive the log and the referee that owns it.
    explicit Log(Verdict& v) : v_(v) {}
    // The limit of 20 counts what is already in the verdict, including the faults CheckFrame found
    // before the referee began.
    void Fault(int number, const std::string& what)
    {
        // A broken match tends to break the same rule again; the first few tell the story.
        if (v_.faults.size() < 20) v_.faults.push_back("command " + std::to_string(number) + ": " + what);
    }
    // Notes a path once, in the order of first appearance, however often the match takes it.
    void Reach(const std::string& path)
    {
        if (std::find(v_.reached.begin(), v_.reached.end(), path) == v_.reached.end()) v_.reached.push_back(path);
    }

private:
    Verdict& v_;
};

// What both referees keep of the table: who sits, who is still in, and where a fault is.
class Table {
protected:
    explicit Table(Verdict& verdict) : v_(verdict), log_(verdict) {}
    void Fault(const std::string& what) { log_.Fault(number_, what); }
    // The range test comes first, so -1 or a seat beyond the table is simply not alive and never
    // reaches the vector. This relies on alive_ having players_ entries, which Setup sees to.
    bool Alive(int id) const { return id >= 0 && id < players_ && alive_[id]; }
    // Records a fault but stops nothing. A caller that goes on to index by the id needs its own
    // test.
    void MustAct(int id, const char* as)
    {
        if (!Alive(id)) Fault("seat id " + std::to_string(id) + " acts as " + as + " but is not in the game");
    }
    int AliveCount() const { return static_cast<int>(std::count(alive_.begin(), alive_.end(), true)); }

    Verdict& v_;
    Log log_;
    // The number is set in Play before each Step, which is how faults name the right command. A
    // player count of 0, after a refused set-up, leaves every seat id not alive.
    int number_ = 0, players_ = 0;
    std::vector<bool> alive_;
    std::vector<int> roles_of_;
};

// ---------------------------------------------------------------- policy-card

constexpr int kLiberal = 14, kFascist = 15, kLeader = 16, kRadical = 17;

// The radical belongs to neither side here; the execution rule relies on that.
bool HiddenSide(int role) { return role == kFascist || role == kLeader; }

// Slot s holds what the law number s + 1 grants, and the number of slots is the number of laws
// that fills the board.
struct Board {
    std::vector<std::vector<std::string>> slots;  // actions per slot
    int startZone = 0;
};

// Takes the first board of the party whose range includes the seat count, both limits counted in.
Board MatchingBoard(const Json& repository, const char* party, int players)
{
    Board board;
    for (const auto& c : At(repository, "boardConfigs"))
        if (c.value("boardPartyType", std::string()) == party && Int(c, "minPlayerCountCanPlayWithBoard") <= players &&
            players <= Int(c, "maxPlayerCountCanPlayWithBoard")) {
            board.startZone = Int(c, "startZulmekZone", 0);
            for (const auto& slot : At(c, "boardActions")) {
                std::vector<std::string> actions;
                for (const auto& a : At(slot, "actionType"))
                    if (a.is_string()) actions.push_back(a.get<std::string>());
                // Slots without actions are kept too; dropping them would shift the later powers
                // to earlier laws and shorten the board.
                board.slots.push_back(actions);
            }
            break;
        }
    return board;
}

class PolicyReferee : Table {
public:
    PolicyReferee(const std::string& assets, Verdict& verdict) : Table(verdict)
    {
        boards_ = ReadJsonFile(assets + "/BoardRepository.json");
        roles_ = ReadJsonFile(assets + "/RolesConfig.json");
        games_ = ReadJsonFile(assets + "/GameConfigs.json");
        const Json chaos = ReadJsonFile(assets + "/GameChaosConfig.json");
        maxChaos_ = Int(chaos, "maxChaosCapacity", 3);
        const Json cards = ReadJsonFile(assets + "/LawCardConfig.json");
        // Sums the counts of all decks into the number of cards that CheckConservation expects; an
        // entry without a count adds 0.
        for (const auto& deck : At(cards, "data"))
            for (const auto& c : At(deck, "CardsData")) cardTotal_ += Int(c, "cardCaount", 0);
        const Json next = ReadJsonFile(assets + "/NextPresidentConfig.json");
        firstPresident_ = Int(At(next, "nextPresidentCalculatorTypeConfig"), "firstPresidentId", 0);
    }

    void Play(const std::vector<Json>& commands)
    {
        for (const auto& c : commands) {
            number_ = Int(c, "commandNumber");
            const int op = Int(c, "opCode");
            // After the decision three opcodes may still come, among them the finish (41) and the
            // deck record that follows an enactment (75). Other commands are faulted but still
            // applied.
            if (!decided_.empty() && op != 41 && op != 75 && op != 80)
                Fault("the match goes on (opcode " + std::to_string(op) + ") after a " + decided_ + " win");
            Step(op, c);
        }
    }

private:
    // Reads a role for every seat, so it needs the deal to be done. It finds the seat whether or
    // not it is still alive; TestEnd asks that separately.
    int Leader() const
    {
        for (int i = 0; i < players_; ++i)
            if (roles_of_[i] == kLeader) return i;
        return -1;
    }

    // The first decision stands for the rest of the match, so later end tests cannot rename the
    // winner or the path.
    void Decide(int side, const std::string& path)
    {
        if (!decided_.empty()) return;
        decided_ = path;
        v_.winPath = path;
        v_.winnerSide = side;
    }

    // The end test of the rules, in their order, after anything that can end the match.
    void TestEnd()
    {
        // The order settles cases where two conditions hold at once. If the radical as president
        // executes the leader, both this test and the last one are true, and the radical's win is
        // the one taken.
        if (radicalWon_) return Decide(2, "radical executed");
        if (fascists_ >= static_cast<int>(fascistBoard_.slots.size())) return Decide(1, "board full");
        if (leaderElectedInZone_) return Decide(1, "leader elected in the zone");
        if (liberals_ >= static_cast<int>(liberalBoard_.slots.size())) return Decide(0, "board full");
        // Without the seat test, a refused set-up would look like a dead leader, because Leader
        // gives -1 for an empty table.
        if (players_ > 0 && !Alive(Leader())) return Decide(0, "leader executed");
    }

    void Setup(const Json& c)
    {
        players_ = static_cast<int>(At(c, "playersData").size());
        const int configId = RoleConfigId(games_, "PolicyCard");
        if (RoleCounts(roles_, configId, players_).empty()) {
            Fault("the policy-card game does not seat " + std::to_string(players_));
            players_ = 0;
            return;
        }
        alive_.assign(players_, true);
        fascistBoard_ = MatchingBoard(boards_, "Fascist", players_);
        liberalBoard_ = MatchingBoard(boards_, "Liberal", players_);
        // Stores the count of fascist laws from which a veto is allowed. If the first slot with
        // VetoPolicy has index 4, the value is 5, and the loop stops there. It stays -1 when no
        // slot has it.
        for (size_t s = 0; s < fascistBoard_.slots.size() && vetoFrom_ < 0; ++s)
            for (const auto& a : fascistBoard_.slots[s])
                if (a == "VetoPolicy") vetoFrom_ = static_cast<int>(s) + 1;
    }

    void Start(const Json& c)
    {
        roles_of_ = Ints(At(c, "playerRoles"));
        std::map<int, int> dealt;
        for (int r : roles_of_) dealt[r]++;
        // Compares how many of each role were dealt, not who got which, since the seating is free.
        if (static_cast<int>(roles_of_.size()) != players_ ||
            dealt != RoleCounts(roles_, RoleConfigId(games_, "PolicyCard"), players_))
            Fault("the dealt roles are not the role set of " + std::to_string(players_) + " seats");
        // Gives every seat an entry even after a short deal, so that indexing by seat stays in
        // range; -1 matches no role.
        roles_of_.resize(players_, -1);
        // The list is kept in the recorded order, and its last card is the top of the deck, the
        // end Draw takes from.
        storage_ = CardIds(At(At(c, "DeckModel"), "storageCards"));
        for (const auto& card : At(At(c, "DeckModel"), "storageCards")) cardType_[Int(card, "Id")] = Int(card, "LawType");
        CheckConservation();
    }

    void CheckConservation()
    {
        // Two tests are needed. With ids 1, 2, 2 where three cards are expected the size is right,
        // and only the count of distinct ids, 2, shows that one card was doubled and another lost.
        std::multiset<int> all(storage_.begin(), storage_.end());
        all.insert(discard_.begin(), discard_.end());
        all.insert(enacted_.begin(), enacted_.end());
        all.insert(hand_.begin(), hand_.end());
        std::set<int> distinct(all.begin(), all.end());
        if (static_cast<int>(all.size()) != cardTotal_ || distinct.size() != all.size())
            Fault("the deck holds " + std::to_string(all.size()) + " cards (" + std::to_string(distinct.size()) +
                  " distinct), not " + std::to_string(cardTotal_));
    }

    // Each card moves from the top of the deck to the hand. An empty deck ends the draw with one
    // fault instead of one per card.
    void Draw(int count)
    {
        for (int i = 0; i < count; ++i) {
            if (storage_.empty()) return Fault("a card is drawn from an empty deck");
            hand_.push_back(storage_.back());
            storage_.pop_back();
        }
    }

    // A card may only go from the hand to the discard pile. An id not in the hand is faulted and
    // left out, so a bad record does not add cards to the referee's piles.
    void Discard(const std::vector<int>& ids)
    {
        for (int id : ids) {
            auto it = std::find(hand_.begin(), hand_.end(), id);
            if (it == hand_.end()) {
                Fault("card " + std::to_string(id) + " is discarded but was not drawn");
                continue;
            }
            hand_.erase(it);
            discard_.push_back(id);
        }
    }

    // The card must come from the hand; otherwise neither board moves and no end test runs. An
    // accepted card resets the failure tracker, counts on its board, may grant powers and then may
    // end the match.
    void Enact(int id, bool byChaos)
    {
        auto it = std::find(hand_.begin(), hand_.end(), id);
        if (it == hand_.end()) return Fault("card " + std::to_string(id) + " is enacted but was not drawn");
        hand_.erase(it);
        enacted_.push_back(id);
        chaos_ = 0;
        // Type 1 goes to the liberal board and any other type to the fascist one.
        if (cardType_[id] == 1) {
            if (++liberals_ > static_cast<int>(liberalBoard_.slots.size())) Fault("the liberal board is past its slots");
        } else if (++fascists_ > static_cast<int>(fascistBoard_.slots.size())) {
            // This branch must come before the powers, as it keeps the index fascists_ - 1 within
            // the slots. A law that chaos enacts counts on the board but grants no power, hence
            // the test that follows.
            Fault("the fascist board is past its slots");
        } else if (!byChaos) {
            static const std::map<std::string, int> opcodes = {
                {"SpecialElection", 67}, {"InspectTop3Cards", 52}, {"InspectAPlayer", 58}, {"ExecuteAPlayer", 54}};
            // Powers are held as the opcodes that will use them. An action not in the map, such as
            // VetoPolicy, asks for no command and is not waited for.
            for (const auto& a : fascistBoard_.slots[fascists_ - 1])
                if (auto p = opcodes.find(a); p != opcodes.end()) powers_.insert(p->second);
        }
        TestEnd();
    }

    void FailGovernment()
    {
        // Only marks chaos as due; the tracker goes back to 0 when a card is enacted. With a
        // capacity of 3 the third failure in a row sets the mark. Both a refused cabinet and an
        // accepted veto count.
        if (++chaos_ >= maxChaos_) chaosDue_ = true;
    }

    void Step(int op, const Json& c)
    {
        switch (op) {
        case 0: return Setup(c);
        case 1: return Start(c);
        case 50: {  // a new president
            // Powers have to be used before the next presidency begins, unless the match was
            // decided first. Clearing them afterwards keeps one skipped power from being reported
            // at every later president.
            if (!powers_.empty() && decided_.empty()) Fault("a board power was skipped");
            powers_.clear();
            const int president = Int(c, "presidentId");
            int expected = -1;
            // Remembered for the whole presidency because special_ is used up just below, while
            // the term limits of later commands still depend on it.
            specialPresidency_ = special_ >= 0;
            if (special_ >= 0) {
                expected = special_;
                special_ = -1;
            } else {
                // For the first president the search starts one seat before the configured one, so
                // k = 1 lands on it. Afterwards it takes the next living seat: with 5 seats,
                // rotation_ 3 and seat 4 out, (3 + 1) % 5 = 4 is passed over and (3 + 2) % 5 = 0
                // is expected. A special election does not touch rotation_, so the order resumes
                // where it was.
                int from = rotation_ < 0 ? firstPresident_ - 1 : rotation_;
                for (int k = 1; k <= players_; ++k)
                    if (Alive((from + k) % players_)) {
                        expected = (from + k) % players_;
                        break;
                    }
                rotation_ = expected;
            }
            if (president != expected)
                Fault("president " + std::to_string(president) + " where the rotation gives " + std::to_string(expected));
            MustAct(president, "president");
            president_ = president;
            candidate_ = -1;
            votes_.clear();
            return;
        }
        case 48: {  // the president is asked for a candidate
            // Kept beyond this command, since the naming checks of cases 49 and 79 use the same
            // list.
            unavailable_ = Ints(At(c, "unavaiablePlayer"));
            auto banned = [&](int id) { return std::find(unavailable_.begin(), unavailable_.end(), id) != unavailable_.end(); };
            // The recorded list must itself contain the president, and outside a special
            // presidency also the living members of the last government.
            if (!banned(president_)) Fault("the president may name himself");
            // a special election names its president alone
            for (int id : {lastPresident_, lastChancellor_})
                if (id >= 0 && !specialPresidency_ && Alive(id) && !banned(id))
                    Fault("seat id " + std::to_string(id) + " of the last government may be named");
            return;
        }
        case 49:
        case 79: {  // the candidate, or a change of candidate
            const int named = Int(c, "selectedChancellor");
            // A change of candidate without a seat means that the president keeps his choice, so
            // candidate_ stays as it is.
            if (op == 79 && named < 0) return;
            if (op == 79) log_.Reach("candidate change");
            MustAct(named, "candidate");
            // When the limits leave nobody to name, the rules name no way out: anyone may stand.
            bool anyEligible = false;
            for (int id = 0; id < players_; ++id)
                anyEligible = anyEligible || (Alive(id) && std::find(unavailable_.begin(), unavailable_.end(), id) ==
                                                                 unavailable_.end());
            // Naming the president himself stays a fault even when nobody is eligible; only the
            // listed limits are lifted in that case.
            if (named == president_ ||
                (anyEligible && std::find(unavailable_.begin(), unavailable_.end(), named) != unavailable_.end()))
                Fault("seat id " + std::to_string(named) + " is named against the term limits");
            // Taken over even after a fault, so the later checks compare with what the match
            // really did.
            candidate_ = named;
            return;
        }
        case 11: {  // an election vote
            const Json& vote = At(c, "playerVoteData");
            MustAct(Int(vote, "PlayerId"), "voter");
            // A later vote of the same seat overwrites the earlier one, and the last is what the
            // result must count.
            votes_[Int(vote, "PlayerId")] = vote.value("IsYes", false);
            return;
        }
        case 13: {  // the election result
            if (Int(c, "candidateChancellorId") != candidate_)
                Fault("the vote is on " + std::to_string(Int(c, "candidateChancellorId")) + ", the candidate is " +
                      std::to_string(candidate_));
            std::map<int, bool> announced;
            int yes = 0;
            for (const auto& v : At(c, "votes")) {
                const int voter = Int(v, "PlayerId");
                MustAct(voter, "voter");
                if (announced.count(voter)) Fault("seat id " + std::to_string(voter) + " votes twice");
                announced[voter] = v.value("IsYes", false);
                yes += announced[voter];
            }
            // Goes from the recorded votes to the announced ones: each recorded vote must appear
            // with the same value. An announced vote with no recorded one raises no fault here.
            for (const auto& [voter, isYes] : votes_)
                if (!announced.count(voter) || announced[voter] != isYes)
                    Fault("the last vote of seat id " + std::to_string(voter) + " is not the counted one");
            // A strict majority of the announced votes: 4 of 7 gives 8 > 7 and elects, 3 of 6
            // gives 6 > 6 and does not.
            elected_ = !announced.empty() && yes * 2 > static_cast<int>(announced.size());
            // the one moment the leader can win: elected chancellor while the zone is active
            if (elected_ && fascists_ >= fascistBoard_.startZone && candidate_ == Leader()) {
                // Held in a flag because TestEnd puts it in order with the other conditions.
                // Nothing else sets it, so a zone that becomes active while the leader is already
                // chancellor does not win the match.
                leaderElectedInZone_ = true;
                TestEnd();
            }
            return;
        }
        case 72: {  // the government
            const int chancellor = Int(c, "chancellorId");
            // a refused cabinet is announced with its candidate all the same
            if (elected_ && chancellor != candidate_) Fault("the cabinet result does not follow the votes");
            if (elected_) {
                // a special election's government leaves the term limits as they were
                if (!specialPresidency_) {
                    // Both seats come from the referee's own state, and case 48 will demand that
                    // they cannot be named next.
                    lastPresident_ = president_;
                    lastChancellor_ = candidate_;
                }
            } else {
                log_.Reach("refused");
                FailGovernment();
            }
            // Used up here, so the next cabinet depends on a new election result.
            elected_ = false;
            return;
        }
        case 65:  // chaos
            log_.Reach("chaos");
            if (!chaosDue_) Fault("chaos before the tracker is full");
            chaosDue_ = false;
            // The top card is noted before Draw takes it, so that the enactment can tell this card
            // from one chosen by a government.
            chaosTop_ = storage_.empty() ? -1 : storage_.back();
            Draw(1);
            // Chaos lifts the term limits: with -1 for both seats case 48 demands no one's
            // exclusion but the president's.
            lastPresident_ = lastChancellor_ = -1;
            return;
        case 53: {  // the president's three cards
            if (chaosDue_) Fault("a government sits while the chaos is due");
            const auto all = CardIds(At(At(c, "policySelection"), "allCards"));
            // Read from the back, so the top card comes first: storage ending in 7, 8, 9 gives 9,
            // 8, 7. The order must match too. The minimum keeps the range inside a deck of fewer
            // than three cards.
            std::vector<int> top(storage_.rbegin(), storage_.rbegin() + std::min<size_t>(3, storage_.size()));
            if (all != top) Fault("the president holds other cards than the top three");
            // Draws as many cards as the record shows, even after a fault, and then discards the
            // president's choice; what remains in the hand is for the enactment.
            Draw(static_cast<int>(all.size()));
            Discard(CardIds(At(At(c, "policySelection"), "discardedCards")));
            return;
        }
        case 56: {  // the president answers a veto
            log_.Reach("veto");
            // A negative value means the board has no veto slot at all.
            if (vetoFrom_ < 0 || fascists_ < vetoFrom_) Fault("a veto before the board grants it");
            if (Int(At(c, "vetoInfo"), "state") == 2) {
                // Passes a copy, because Discard erases from hand_ while it walks through the ids
                // it was given. Any state other than 2 leaves the hand for the enactment.
                Discard(std::vector<int>(hand_));
                FailGovernment();
            }
            return;
        }
        case 38: {  // enactment
            const Json& cards = At(c, "cards");
            const auto selected = CardIds(At(cards, "selectedCards"));
            if (selected.size() != 1) Fault("not one card enacted");
            // Chaos is recognised by the card: it is the one that case 65 took from the top. Such
            // a law grants no board power.
            const bool byChaos = !selected.empty() && selected[0] == chaosTop_;
            // Discards first, then enacts, so that the hand must be empty at the end; a card left
            // over was neither chosen nor thrown away.
            Discard(CardIds(At(cards, "discardedCards")));
            for (int id : selected) Enact(id, byChaos);
            chaosTop_ = -1;
            if (!hand_.empty()) Fault("cards left in a hand after the enactment");
            return;
        }
        case 75: {  // the deck after an enactment: the same cards, perhaps reshuffled
            const Json& deck = At(c, "deckModel");
            auto storage = CardIds(At(deck, "storageCards"));
            auto discard = CardIds(At(deck, "discardedCards"));
            // Compared without order, as a reshuffle may move cards between the piles. Cards still
            // in the hand count on the referee's side; enacted ones are on neither.
            std::multiset<int> theirs(storage.begin(), storage.end()), mine(storage_.begin(), storage_.end());
            theirs.insert(discard.begin(), discard.end());
            mine.insert(discard_.begin(), discard_.end());
            mine.insert(hand_.begin(), hand_.end());
            if (theirs != mine) Fault("the deck's draw and discard piles lost or gained cards");
            // The recorded order is taken over because a shuffle cannot be predicted; later draws
            // are checked against it.
            storage_ = storage;
            discard_ = discard;
            hand_.clear();
            CheckConservation();
            return;
        }
        case 52:
        case 58:
        case 67:
        case 54:
            // Erasing by value removes all equal entries and returns how many there were, so 0
            // means that the power was not granted or was already used.
            if (!powers_.erase(op)) Fault("board power " + std::to_string(op) + " not granted by the board");
            return;
        case 68:
            // Takes effect at the next case 50, which expects this seat as president in place of
            // the rotation.
            special_ = Int(c, "SelectedPlayerForSpecialElection");
            if (special_ >= 0) MustAct(special_, "special president");
            return;
        case 60:
            MustAct(Int(c, "selectedPlayerId"), "inspected player");
            return;
        case 55: {  // an execution
            const int executed = Int(c, "executedPlayerId");
            MustAct(executed, "executed player");
            // Leaves before the seat is used as an index; MustAct has already recorded the fault.
            if (!Alive(executed)) return;
            alive_[executed] = false;
            const int executer = president_ >= 0 ? roles_of_[president_] : -1;
            // The radical wins in two ways: as president by executing someone of the hidden side,
            // or by being executed by another seat. Executing oneself counts for neither.
            if (executed != president_ &&
                ((executer == kRadical && HiddenSide(roles_of_[executed])) || roles_of_[executed] == kRadical))
                radicalWon_ = true;
            TestEnd();
            return;
        }
        case 63:
        case 64:
            MustAct(Int(c, "playerId"), "speaker");
            return;
        case 2:
            MustAct(Int(c, "currentSpeakerId"), "speaker");
            return;
        case 41: {
            // The finish is checked against the referee's own decision: first that there is one,
            // then that the recorded winner is the same side.
            if (decided_.empty()) Fault("the match ends while no win condition holds");
            else if (Int(c, "isKovraWon") != v_.winnerSide)
                Fault("side " + std::to_string(Int(c, "isKovraWon")) + " wins where the rules give side " +
                      std::to_string(v_.winnerSide) + " (" + decided_ + ")");
            return;
        }
        default:
            return;
        }
    }

    Json boards_, roles_, games_;
    int maxChaos_ = 3, cardTotal_ = 0, firstPresident_ = 0;
    Board fascistBoard_, liberalBoard_;
    int vetoFrom_ = -1;
    std::map<int, int> cardType_;
    // The four piles together make up the whole deck, each card in exactly one of them; Draw,
    // Discard and Enact move cards between them.
    std::vector<int> storage_, discard_, enacted_, hand_;
    int liberals_ = 0, fascists_ = 0, chaos_ = 0, chaosTop_ = -1;
    bool chaosDue_ = false, elected_ = false, specialPresidency_ = false, leaderElectedInZone_ = false, radicalWon_ = false;
    int president_ = -1, candidate_ = -1, rotation_ = -1, special_ = -1, lastPresident_ = -1, lastChancellor_ = -1;
    std::vector<int> unavailable_;
    std::map<int, bool> votes_;
    // Opcodes of the powers granted by the last law and not used yet.
    std::multiset<int> powers_;
    std::string decided_;
};

// ---------------------------------------------------------------- night-and-day

enum Role { Mayor = 0, Killer = 1, DieHard = 2, Godfather = 3, Doctor = 5, DrLecter = 6, Detective = 7,
            // NoRole does two jobs: a seat without a dealt role, and a night action without a
            // guess.
            Professional = 8, Psychiatrist = 9, TempKiller = 12, NoRole = 13 };

// Everyone else, a seat without a role included, counts as town.
bool KillerSide(int role) { return role == Killer || role == Godfather || role == DrLecter || role == TempKiller; }

// A negative selected means no target, and a guess of NoRole means that no role was guessed.
struct NightAction {
    int selector, role, selected, guess;
};

class NightDayReferee : Table {
public:
    NightDayReferee(const std::string& assets, Verdict& verdict) : Table(verdict)
    {
        roles_ = ReadJsonFile(assets + "/RolesConfig.json");
        games_ = ReadJsonFile(assets + "/GameConfigs.json");
    }

    void Play(const std::vector<Json>& commands)
    {
        for (const auto& c : commands) {
            number_ = Int(c, "commandNumber");
            Step(Int(c, "opCode"), c);
        }
    }

private:
    // Besides taking the player out it notes the manner of leaving for his side. Decide later
    // reads the last such note as the win path, so the order of exits matters.
    void Leave(int id, const std::string& how)
    {
        if (!Alive(id)) return Fault("seat id " + std::to_string(id) + " leaves but is not in the game");
        alive_[id] = false;
        (KillerSide(roles_of_[id]) ? lastKillerExit_ : lastTownExit_) = how;
    }
    // Does not ask whether the holder is still in the game; the first seat with the role is
    // returned either way.
    int FirstHolding(int role) const
    {
        for (int i = 0; i < players_; ++i)
            if (roles_of_[i] == role) return i;
        return -1;
    }

    void Setup(const Json& c)
    {
        players_ = static_cast<int>(At(c, "playersData").size());
        if (RoleCounts(roles_, RoleConfigId(games_, "NightAndDay"), players_).empty()) {
            Fault("the night-and-day game does not seat " + std::to_string(players_));
            players_ = 0;
        }
        // Runs after a refused set-up too, then with no seats.
        alive_.assign(players_, true);
        hands_.clear();
    }

    void Start(const Json& c)
    {
        roles_of_ = Ints(At(c, "playerRoles"));
        std::map<int, int> dealt;
        for (int r : roles_of_) dealt[r]++;
        if (static_cast<int>(roles_of_.size()) != players_ ||
            dealt != RoleCounts(roles_, RoleConfigId(games_, "NightAndDay"), players_))
            Fault("the dealt roles are not the role set of " + std::to_string(players_) + " seats");
        roles_of_.resize(players_, NoRole);
    }

    // Who the night's actions kill, by the rules of the night.
    std::set<int> NightDeaths(bool& shieldUsed)
    {
        auto first = [&](int role) -> const NightAction* {
            for (const auto& a : night_)
                if (a.role == role) return &a;
            return nullptr;
        };
        auto target = [&](int role) { auto a = first(role); return a ? a->selected : -1; };
        const NightAction* godfather = first(Godfather);
        // Naming a role at all turns the godfather's shot into a guess, whether it is right or
        // not; the outcome is judged apart.
        const bool sixthSense = godfather && godfather->guess != NoRole;
        const bool guessRight = sixthSense && Alive(godfather->selected) && roles_of_[godfather->selected] == godfather->guess;
        // One shot a night, chosen by rank: the leaving player's last shot, then the godfather's
        // target, then a killer action made by Dr Lecter's seat, then the first killer action that
        // has a target.
        int shot = -1;
        if (target(TempKiller) >= 0) shot = target(TempKiller);
        else if (godfather && godfather->selected >= 0) shot = godfather->selected;
        else {
            const int lecter = FirstHolding(DrLecter);
            bool found = false;
            for (const auto& a : night_)
                if (a.role == Killer && a.selector == lecter && lecter >= 0) {
                    // Lecter's own action settles it even without a target: shot stays negative,
                    // found is true, and the other killers are not asked.
                    shot = a.selected;
                    found = true;
                    break;
                }
            if (!found)
                for (const auto& a : night_)
                    if (a.role == Killer && a.selected >= 0) {
                        shot = a.selected;
                        break;
                    }
        }
        const int healed = target(Doctor), lecterHeal = target(DrLecter), pro = target(Professional);
        std::set<int> dead;
        shieldUsed = false;
        if (shot >= 0) {
            // With a guess neither the doctor nor the shield matters: the right role kills and the
            // wrong one kills nobody. For a plain shot the doctor is looked at before the shield,
            // so a healed die-hard does not spend it.
            if (sixthSense) {
                if (guessRight) dead.insert(shot);
            } else if (healed == shot) {
            } else if (shot == FirstHolding(DieHard) && shields_ > 0) {
                shieldUsed = true;
            } else {
                dead.insert(shot);
            }
        }
        if (const NightAction* p = first(Professional); p && pro >= 0) {
            // A shot at the town kills the professional; a shot at the killers is stopped by
            // either healer on the target, and by any successful heal of Dr Lecter.
            const bool lecterSaved = lecterHeal >= 0 && (lecterHeal == pro || lecterHeal == shot);
            // The selector is the professional himself, so a shot at the town kills the shooter
            // and not the target. The result is a set, so a player killed in two ways is listed
            // once.
            if (!KillerSide(roles_of_[pro])) dead.insert(p->selector);
            else if (healed != pro && lecterHeal != pro && !lecterSaved) dead.insert(pro);
        }
        return dead;
    }

    void EndNight(const Json& c)
    {
        bool shield = false;
        const auto deaths = NightDeaths(shield);
        const auto announced = Ints(At(At(c, "dayAnnouncementData"), "lastNightKilledIds"));
        // Compared as sets, so the announced order does not matter for this check.
        if (std::set<int>(announced.begin(), announced.end()) != deaths) {
            std::string list;
            for (int d : deaths) list += std::to_string(d) + " ";
            Fault("the night's actions kill [" + list + "], not the announced players");
        }
        // Checked only where the record holds a boolean; a record without the entry raises no
        // fault.
        if (At(At(c, "nightResults"), "diehardUsedShield").is_boolean() &&
            At(At(c, "nightResults"), "diehardUsedShield").get<bool>() != shield)
            Fault("the die-hard's shield is used against the rules");
        if (shield) --shields_;
        // Players who die in one night leave in the announced order (the set is checked above),
        // so that the last to leave names the win path as the program's result line does.
        for (int d : announced)
            if (deaths.count(d) && Alive(d)) Leave(d, d == target(night_, TempKiller) ? "final shot" : "night kill");
        tempKiller_ = -1;  // the final shot is fired; its shooter was out of the game already
        // Cleared only now, because NightDeaths and the final-shot label above both read these
        // actions.
        night_.clear();
        // Tested after all deaths of the night. With 2 killers and 3 town players losing one each,
        // a test in between could see 2 against 2 and give the killers the match, while the night
        // really ends at 1 against 2.
        TestEnd();
    }

    void TestEnd()
    {
        int killers = 0, town = 0;
        for (int i = 0; i < players_; ++i)
            if (alive_[i]) (KillerSide(roles_of_[i]) ? killers : town)++;
        // Killers win on equal numbers, for example 2 against 2. The town's test comes first, so a
        // table with nobody left goes to side 0.
        if (killers == 0) Decide(0);
        else if (killers >= town) Decide(1);
    }
    void Decide(int side)
    {
        // The first winner stands until a last move (cases 21 and 26) takes the decision back.
        if (v_.winnerSide >= 0) return;
        v_.winnerSide = side;
        // won by the exit of the other side's last player, or of the town player that left
        // the killers as many
        v_.winPath = side == 0 ? lastKillerExit_ : lastTownExit_;
    }
    static int target(const std::vector<NightAction>& night, int role)
    {
        for (const auto& a : night)
            if (a.role == role) return a.selected;
        return -1;
    }

    void Step(int op, const Json& c)
    {
        // Unlike the policy referee, this one lets a list of opcodes through after the decision,
        // since some last moves can still reopen the match.
        if (v_.winnerSide >= 0 && op != 41) {
            // a dealt-out last move still plays after the deciding exit
            if (op != 14 && op != 15 && op != 16 && op != 17 && op != 18 && op != 19 && op != 21 && op != 22 &&
                op != 24 && op != 26 && op != 27 && op != 30 && op != 45)
                Fault("the match goes on (opcode " + std::to_string(op) + ") after it was decided");
        }
        switch (op) {
        case 0: return Setup(c);
        case 1: return Start(c);
        case 2: return MustAct(Int(c, "currentSpeakerId"), "speaker");
        case 3:  // a new vote
            // The hands and final votes of the earlier vote must not count towards this one.
            hands_.clear();
            finals_.clear();
            return;
        case 5: {  // a hand raised or not
            const Json& v = At(c, "voteOfPlayerToPlayer");
            const int voter = Int(v, "Item2"), onTrial = Int(v, "Item3");
            MustAct(voter, "voter");
            MustAct(onTrial, "player on trial");
            // A set, so a voter recorded twice for the same player counts once. An entry that is
            // not a raised hand adds nothing.
            if (Int(v, "Item1") == 1) hands_[onTrial].insert(voter);
            return;
        }
        case 6: {  // the table of hands and the defence
            const Json& table = At(c, "playersAndVotes");
            std::set<int> defence;
            const int n = AliveCount();
            std::set<int> onTable;
            for (auto it = table.begin(); table.is_object() && it != table.end(); ++it) {
                // The table is keyed by the seat on trial written as text, and the position in
                // each list is the voter's seat.
                const int onTrial = std::atoi(it.key().c_str());
                onTable.insert(onTrial);
                const auto flags = Ints(it.value());
                std::set<int> raised;
                for (size_t voter = 0; voter < flags.size(); ++voter)
                    if (flags[voter] == 1) raised.insert(static_cast<int>(voter));
                // A seat with no recorded hands compares as an empty set. The lookup adds that
                // empty entry, which the next loop passes over.
                if (raised != hands_[onTrial])
                    Fault("the table's hands on seat id " + std::to_string(onTrial) + " are not the recorded ones");
            }
            for (const auto& [onTrial, raised] : hands_) {
                if (!onTable.count(onTrial) && !raised.empty())
                    Fault("the hands on seat id " + std::to_string(onTrial) + " are missing from the table");
                // The vertigo player's hand must still be in the table but is not counted towards
                // the defence.
                int counted = static_cast<int>(raised.size()) - (vertigo_ >= 0 && raised.count(vertigo_) ? 1 : 0);
                // Whole-number division: with 7 or 8 players in the game (n - 1) / 2 is 3, so 4
                // hands are needed.
                if (onTrial != greenPath_ && counted > (n - 1) / 2) defence.insert(onTrial);
            }
            // The red carpet brings a living player into the defence without votes. The green path
            // is taken out afterwards, so it wins if both fall on one seat.
            if (Alive(redCarpet_)) defence.insert(redCarpet_);
            defence.erase(greenPath_);
            const auto given = Ints(At(c, "inDefencePlayerIds"));
            if (std::set<int>(given.begin(), given.end()) != defence)
                Fault("the defence is not every player with more than (n-1)/2 hands");
            defence_ = defence;
            return;
        }
        case 7: {  // a final vote
            const Json& v = At(c, "voteData");
            const int voter = Int(v, "Item1"), target = Int(v, "Item2");
            MustAct(voter, "final voter");
            // A negative target is a vote for nobody and is neither faulted nor stored.
            if (target >= 0 && !defence_.count(target)) Fault("a final vote on a player not in defence");
            if (target >= 0) finals_[target].insert(voter);
            return;
        }
        case 9: {  // the final-vote result
            const Json& table = At(c, "finalVotes");
            for (const auto& [defender, voters] : finals_) {
                const auto listed = Ints(At(table, std::to_string(defender).c_str()));
                std::set<int> got(listed.begin(), listed.end());
                // the vertigo player's vote is taken off the announced table
                std::set<int> want = voters;
                want.erase(vertigo_);
                if (got != want) Fault("the final table misses recorded votes on seat id " + std::to_string(defender));
            }
            // After a mayor's decision the votes do not choose who leaves, so the exit check is
            // skipped this once and the exit set by case 23 stays pending.
            if (mayorDecided_) {
                mayorDecided_ = false;
                return;
            }
            const auto exits = Ints(At(c, "exitPlayers"));
            std::set<int> expected;
            const int n = AliveCount();
            // Nobody voting for the defender gives 0, and the vertigo player's vote is taken off,
            // as in the table above.
            auto count = [&](int d) {
                auto it = finals_.find(d);
                if (it == finals_.end()) return 0;
                return static_cast<int>(it->second.size()) - (it->second.count(vertigo_) ? 1 : 0);
            };
            // A lone defender leaves only with more than (n - 1) / 2 votes: 4 of 7 players, while
            // 3 are not enough.
            if (defence_.size() == 1) {
                if (count(*defence_.begin()) > (n - 1) / 2) expected.insert(*defence_.begin());
            } else {
                // Among several defenders the highest count decides and ties stay in: counts of 3,
                // 3 and 1 expect both players with 3. With nobody in defence nobody is expected.
                int most = -1;
                for (int d : defence_) most = std::max(most, count(d));
                for (int d : defence_)
                    if (count(d) == most) expected.insert(d);
            }
            if (std::set<int>(exits.begin(), exits.end()) != expected)
                Fault(defence_.size() == 1 ? "the lone defender's vote is not followed"
                                           : "the leaving players are not the most voted");
            // With a tie the pending exit is left to the random draw of case 12.
            if (exits.size() == 1) pendingExit_ = exits[0];
            return;
        }
        case 23: {  // the mayor
            const Json& action = At(c, "mayorAction");
            if (action.value("abilityUsed", false)) {
                // Tells the result in case 9 not to judge the exit by votes. If no seat is
                // selected, no exit is set.
                mayorDecided_ = true;
                const int out = Int(action, "selectedId");
                if (out >= 0) pendingExit_ = out;
            }
            return;
        }
        case 12: {  // a random exit among the tied
            const auto tied = Ints(At(c, "equalVotes"));
            const int out = Int(c, "exitId");
            if (std::find(tied.begin(), tied.end(), out) == tied.end()) Fault("the random exit is not among the tied");
            pendingExit_ = out;
            return;
        }
        case 14: {  // the day's exit draws a last move
            const int out = Int(c, "exitPlayerId");
            // The exit must be the one that the vote, the mayor or the draw left pending; -1 means
            // none of them sent anybody out.
            if (out != pendingExit_) Fault("seat id " + std::to_string(out) + " leaves, the vote sent out " +
                                           std::to_string(pendingExit_));
            pendingExit_ = -1;
            vertigo_ = greenPath_ = redCarpet_ = -1;  // the last move drawn now replaces them
            // Leaves first and tests after, since the count of living players and the noted manner
            // of leaving both feed the decision.
            Leave(out, "day vote");
            TestEnd();
            return;
        }
        case 21:  // a right guess brings the guesser back
            if (c.value("success", false)) {
                const int back = Int(c, "exitPlayerId");
                // Checked for range and for being out, since the id comes straight from the
                // record.
                if (back >= 0 && back < players_ && !alive_[back]) alive_[back] = true;
                // The exit may already have decided the match. The decision is withdrawn and made
                // anew with the player back at the table.
                v_.winnerSide = -1;
                v_.winPath.clear();
                TestEnd();
            }
            return;
        case 22: greenPath_ = Int(c, "greenPathPlayerId"); return;
        case 27: vertigo_ = Int(c, "vertigoPlayerId"); return;
        case 30: redCarpet_ = Int(c, "redCarpetPlayerId"); return;
        // Withdraws a decision as case 21 does, but without a new test here: EndNight runs it once
        // the shot has been counted.
        case 26:
            // the leaving player shoots once more tonight: the match waits for that shot
            tempKiller_ = Int(c, "exitPlayerId");
            v_.winnerSide = -1;
            v_.winPath.clear();
            return;
        case 29:
        case 31: {  // the night: the engine's players in the game are the referee's
            const auto inGame = Ints(At(c, "inGamePlayerIds"));
            std::set<int> mine;
            for (int i = 0; i < players_; ++i)
                if (alive_[i]) mine.insert(i);
            // The recorded list must be exactly the referee's living seats, neither more nor
            // fewer.
            if (std::set<int>(inGame.begin(), inGame.end()) != mine) Fault("the night is held for other players");
            if (op == 29) {
                // a last move played today lasts through the next day
                if (c.value("resetSpecialData", true)) vertigo_ = greenPath_ = redCarpet_ = -1;
                // The new role lets the seat's action be read as the final shot. TestEnd counts
                // living seats alone, so the role by itself adds no killer.
                if (tempKiller_ >= 0) roles_of_[tempKiller_] = TempKiller;
            }
            return;
        }
        case 28: {  // a night action
            const Json& a = At(c, "roleActionsData");
            NightAction action{Int(a, "selectorId"), Int(a, "role"), Int(a, "selectedId"), Int(a, "selectedRole", NoRole)};
            // Dropped before any check, so the action raises no fault and has no effect on the
            // night's deaths.
            if (action.selector == vertigo_) return;  // a player in vertigo has no night
            // The last shooter is excused because he has already left the game.
            if (action.selector != tempKiller_) MustAct(action.selector, "night actor");
            if (action.selected >= 0 && action.role != DieHard) MustAct(action.selected, "night target");
            auto same = std::find_if(night_.begin(), night_.end(),
                                     [&](const NightAction& n) { return n.selector == action.selector && n.role == action.role; });
            // A changed mind replaces the earlier action in its old place, so the order that
            // decides between several killers stays as first recorded.
            if (same != night_.end()) *same = action;
            else night_.push_back(action);
            return;
        }
        case 25: return EndNight(c);
        case 36: {
            const Json& pair = At(c, "selectorSelected");
            MustAct(Int(pair, "Item1"), "handshake chooser");
            return;
        }
        case 37: {
            const int alone = Int(c, "alonePlayer");
            // A negative or departed seat is passed over without a fault.
            if (Alive(alone)) Leave(alone, "handshake");
            TestEnd();
            return;
        }
        case 41:
            if (v_.winnerSide < 0) Fault("the match ends while no side has won");
            else if (Int(c, "isKovraWon") != v_.winnerSide)
                Fault("side " + std::to_string(Int(c, "isKovraWon")) + " wins, the survivors give side " +
                      std::to_string(v_.winnerSide));
            return;
        default:
            return;
        }
    }

    Json roles_, games_;
    // Both maps go from the player voted on to the set of seats that voted for him.
    std::map<int, std::set<int>> hands_, finals_;
    std::set<int> defence_;
    std::vector<NightAction> night_;
    // For the seat fields -1 means nobody. The one shield lasts for the whole match and is not
    // renewed by a new night.
    int shields_ = 1, vertigo_ = -1, greenPath_ = -1, redCarpet_ = -1, tempKiller_ = -1, pendingExit_ = -1;
    bool mayorDecided_ = false;
    std::string lastKillerExit_, lastTownExit_;
};

// Referee needs a constructor from the assets folder and the verdict, and a Play over the
// commands. The referee writes into the verdict by reference, so the verdict is made first and is
// complete once Play returns.
template <class Referee>
Verdict Check(const std::string& historyText, const std::string& statsText, const std::string& assetsFolder)
{
    Verdict verdict;
    const auto commands = Commands(historyText, verdict.faults);
    // Nothing can be played without commands. An empty history with no fault of its own gets one
    // here, so it cannot pass as a clean match.
    if (commands.empty()) {
        if (verdict.faults.empty()) verdict.faults.push_back("the history is empty");
        return verdict;
    }
    CheckFrame(commands, verdict.faults);
    Referee referee(assetsFolder, verdict);
    referee.Play(commands);
    const Json stats = Json::parse(statsText, nullptr, false);
    // These last faults go straight into the list, past the referee's limit of 20, so a wrong
    // winner is reported even after many others.
    if (!stats.is_object()) verdict.faults.push_back("the statistics record is not a JSON object");
    else if (Int(stats, "winner_side") != verdict.winnerSide)
        verdict.faults.push_back("the statistics name side " + std::to_string(Int(stats, "winner_side")) +
                                 " the winner, the rules side " + std::to_string(verdict.winnerSide));
    return verdict;
}

}  // namespace

Verdict CheckPolicyMatch(const std::string& historyText, const std::string& statsText, const std::string& assetsFolder)
{
    return Check<PolicyReferee>(historyText, statsText, assetsFolder);
}

Verdict CheckNightDayMatch(const std::string& historyText, const std::string& statsText, const std::string& assetsFolder)
{
    return Check<NightDayReferee>(historyText, statsText, assetsFolder);
}

}  // namespace ReplayCheck
