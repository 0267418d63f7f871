/*
 * Turns a match's JSON command texts into readable lines and works out how the match was won.
 * Add() parses a text, asks Describe() for its line and then hands the text to Track(). Describe()
 * keeps no state: it looks the opCode up in a table of small functions, which read fields through
 * lenient helpers that give defaults for missing or mistyped values. Track() keeps what spans
 * several steps, such as the roles, the last vote and the last exits, so texts must be added in
 * match order, with the role deal before the exits it classifies.
 */
#include "devtools/MatchTranscript.h"

#include <functional>
#include <map>
#include <sstream>

#include "foundation/JsonSerializer.h"

namespace Devtools {

namespace {

using Json = nlohmann::ordered_json;
using BoardGame::Logic::RoleList;

// A missing key, a non-integer value or a j that is not an object gives the fallback. The default
// of -1 suits seats, since Seat() prints negative ids as "nobody".
int Int(const Json& j, const char* key, int fallback = -1)
{
    auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// Only a JSON true counts: a missing key, a number 1 or the text "true" gives false.
bool Bool(const Json& j, const char* key)
{
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// Elements that are not integers are dropped without leaving a gap, so a position in the result
// counts integers only. Anything but an array gives an empty list.
std::vector<int> Ints(const Json& j)
{
    std::vector<int> out;
    if (!j.is_array()) return out;
    for (const auto& v : j)
        if (v.is_number_integer()) out.push_back(v.get<int>());
    return out;
}

std::vector<int> Ints(const Json& j, const char* key)
{
    auto it = j.find(key);
    return it == j.end() ? std::vector<int>{} : Ints(*it);
}

// Returns a reference into j, or to one shared empty object when the key is missing. Lookups can
// therefore be chained without checks, as an absent parent makes each lookup below it fall back
// too. The reference must not outlive j.
const Json& Member(const Json& j, const char* key)
{
    static const Json empty = Json::object();
    auto it = j.find(key);
    return it == j.end() ? empty : *it;
}

std::string Seats(const std::vector<int>& ids)
{
    if (ids.empty()) return "nobody";
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? ", " : "") + MatchTranscript::Seat(ids[i]);
    return out;
}

// Cards are records {"Id", "LawType"}: 0 fascist, 1 liberal.
std::string Cards(const Json& cards)
{
    // A missing card list arrives here as the empty object from Member() and ends in this case.
    if (!cards.is_array() || cards.empty()) return "no card";
    // The map sorts by name, so the order of the text does not depend on the order of the cards:
    // types 1, 0, 1 give "1 fascist and 2 liberal".
    std::map<std::string, int> counts;
    for (const auto& c : cards) {
        int type = Int(c, "LawType");
        // A card without a readable type comes back as -1 and is counted as blank.
        counts[type == 0 ? "fascist" : type == 1 ? "liberal" : "blank"]++;
    }
    std::string out;
    for (const auto& [name, n] : counts)
        out += (out.empty() ? "" : " and ") + std::to_string(n) + " " + name;
    return out;
}

// A map of voted seat to its voters, written as an object with seat keys.
// Votes by seat voted for: the first vote gives one flag per voter (1 when that seat voted
// for this one), the final vote the list of its voters' seats.
std::string Tally(const Json& votes, bool flagsPerVoter = true)
{
    // The object's size is tested before its keys are read, so an object whose keys all fail to
    // parse gives an empty text rather than "no votes".
    if (!votes.is_object() || votes.empty()) return "no votes";
    std::string out;
    for (auto it = votes.begin(); it != votes.end(); ++it) {
        int seat = -1;
        // Object keys are text, and std::stoi throws on one that does not start with a number or
        // is out of range. Such an entry is skipped and the rest of the tally still prints.
        try {
            seat = std::stoi(it.key());
        } catch (...) {
            continue;
        }
        const std::vector<int> values = Ints(it.value());
        std::vector<int> voters;
        // With flags, the voter is the position in the list: key "2" with [0, 1, 1] gives "seat 3
        // 2 (seat 2, seat 3)". Without them the values are the seats themselves: [0, 4] gives
        // "seat 3 2 (seat 1, seat 5)". Passing the wrong mode would still print a plausible line,
        // with the wrong voters.
        if (flagsPerVoter) {
            for (size_t v = 0; v < values.size(); ++v)
                if (values[v] != 0) voters.push_back(static_cast<int>(v));
        } else {
            voters = values;
        }
        out += (out.empty() ? "" : "; ") + MatchTranscript::Seat(seat) + " " + std::to_string(voters.size()) +
               (voters.empty() ? "" : " (" + Seats(voters) + ")");
    }
    return out;
}

std::string LastMoveName(int card)
{
    static const char* names[] = {"vertigo", "green path", "red carpet", "beautiful mind", "final shot", "insomnia"};
    // The names are indexed by card number from 0 to 5, so a new name needs the bound raised with
    // it. The -1 of a missing card falls outside and gives "no card".
    return card >= 0 && card < 6 ? names[card] : "no card";
}

// Lets the functions of the table below use the short name, as they stand outside the class.
std::string Seat(int id) { return MatchTranscript::Seat(id); }
std::string RoleName(RoleList role) { return MatchTranscript::RoleName(role); }

// Some records carry a seat as text.
std::string SeatOfText(const Json& j, const char* key)
{
    // Accepts an integer or its text, so both 4 and "4" give "seat 5". A missing key, another type
    // or text that std::stoi rejects gives "nobody".
    auto it = j.find(key);
    if (it == j.end()) return Seat(-1);
    if (it->is_number_integer()) return Seat(it->get<int>());
    if (!it->is_string()) return Seat(-1);
    try {
        return Seat(std::stoi(it->get<std::string>()));
    } catch (...) {
        return Seat(-1);
    }
}

using Describer = std::function<std::string(const Json&)>;

// The table from opCode to the function that words the step. An opCode without an entry has no
// line, and a function may also return an empty text to drop one particular record.
const std::map<int, Describer>& Describers()
{
    // Built on the first call and shared afterwards, so the functions must not keep anything about
    // a single match.
    static const std::map<int, Describer> table = {
        // ---- both rule sets ----
        {0, [](const Json& j) { return std::to_string(Member(j, "playersData").size()) + " seats at the table"; }},
        {1, [](const Json&) { return std::string("roles are dealt"); }},
        {2, [](const Json& j) { return Seat(Int(j, "currentSpeakerId")) + " speaks"; }},
        {41, [](const Json&) { return std::string("the match is over"); }},
        {74, [](const Json&) { return std::string("the host changed; the new host resumes"); }},
        {76, [](const Json&) { return std::string("a rejoining player is back"); }},
        // ---- night-and-day ----
        {3, [](const Json& j) { return "voting opens on " + Seats(Ints(j, "whoCanBeVoted")); }},
        {6,
         [](const Json& j) {
             return "first vote: " + Tally(Member(j, "playersAndVotes")) + "; defending: " +
                    Seats(Ints(j, "inDefencePlayerIds"));
         }},
        {7,
         [](const Json& j) {
             // Item1 is the voter and Item2 the seat voted on.
             const Json& vote = Member(j, "voteData");
             const int target = Int(vote, "Item2");
             return Seat(Int(vote, "Item1")) + " votes to send out " + (target < 0 ? std::string("nobody") : Seat(target));
         }},
        // Printed whether or not the table is shown the tally (it is not after a mayor's decision).
        {9,
         [](const Json& j) {
             // The final vote lists its voters' seats, hence false: read as flags, these values
             // would be taken for positions.
             return "final vote: " + Tally(Member(j, "finalVotes"), false) + "; leaving: " + Seats(Ints(j, "exitPlayers"));
         }},
        {12, [](const Json& j) { return "a tie: " + Seat(Int(j, "exitId")) + " leaves at random"; }},
        {14, [](const Json& j) { return Seat(Int(j, "exitPlayerId")) + " draws a last-move card"; }},
        {15,
         [](const Json& j) {
             const Json& sel = Member(j, "selectorLastMove");
             return Seat(Int(sel, "Item1")) + " plays " + LastMoveName(Int(sel, "Item2"));
         }},
        {21,
         [](const Json& j) {
             const Json& guess = Member(j, "beautifulMindData");
             return Seat(Int(j, "exitPlayerId")) + " guesses " + Seat(Int(guess, "Item1")) + " is " +
                    RoleName(static_cast<RoleList>(Int(guess, "Item2", 13))) +
                    (Bool(j, "success") ? ": right, he stays" : ": wrong");
         }},
        {22, [](const Json& j) { return Seat(Int(j, "greenPathPlayerId")) + " is on the green path"; }},
        {23,
         [](const Json& j) {
             const Json& action = Member(j, "mayorAction");
             // There are three outcomes: an unused ability leaves the vote alone, a used one with
             // a negative selectedId cancels it, and a used one with a seat sends that player out.
             if (!Bool(action, "abilityUsed")) return std::string("the mayor lets the vote stand");
             const int chosen = Int(action, "selectedId");
             return chosen < 0 ? std::string("the mayor cancels the vote") : "the mayor sends out " + Seat(chosen);
         }},
        {24,
         [](const Json& j) {
             const Json& day = Member(j, "dayAnnouncementData");
             std::string line = "day " + std::to_string(Int(j, "dayNumber", 0)) + " begins; killed last night: " +
                                Seats(Ints(day, "lastNightKilledIds"));
             // A negative or missing silencedId adds nothing, so the line does not end in
             // "silenced: nobody".
             if (Int(day, "silencedId") >= 0) line += "; silenced: " + Seat(Int(day, "silencedId"));
             return line;
         }},
        {25, [](const Json&) { return std::string("the night ends"); }},
        {26, [](const Json& j) { return Seat(Int(j, "exitPlayerId")) + " takes the final shot"; }},
        {27, [](const Json& j) { return Seat(Int(j, "vertigoPlayerId")) + " is in vertigo"; }},
        {28,
         [](const Json& j) {
             // The die-hard is handled first because his selectedId is an answer and not a seat:
             // his 0 would otherwise read as choosing seat 1.
             const Json& a = Member(j, "roleActionsData");
             // The die-hard answers yes (1) or no (0) to learning the roles out of the game.
             if (Int(a, "role") == static_cast<int>(RoleList::DieHard))
                 return "night: die-hard " + Seat(Int(a, "selectorId")) +
                        (Int(a, "selectedId") == 1 ? " asks for the roles out of the game" : " asks nothing");
             // From here selectedId is a seat. A role that chose nobody gives an empty text, and
             // Add() then appends no line.
             if (Int(a, "selectedId") < 0) return std::string();
             return "night: " + RoleName(static_cast<RoleList>(Int(a, "role", 13))) + " " + Seat(Int(a, "selectorId")) +
                    " chooses " + Seat(Int(a, "selectedId"));
         }},
        {29, [](const Json& j) { return "night falls on " + Seats(Ints(j, "inGamePlayerIds")); }},
        {30, [](const Json& j) { return Seat(Int(j, "redCarpetPlayerId")) + " walks the red carpet"; }},
        {33,
         [](const Json& j) {
             // The pair runs getter first, giver second, so the sentence reads it in reverse:
             // Item1 = 3 and Item2 = 0 give "seat 1 gives a challenge to seat 4".
             const Json& p = Member(j, "getterGiverIds");
             return Seat(Int(p, "Item2")) + " gives a challenge to " + Seat(Int(p, "Item1"));
         }},
        {36,
         [](const Json& j) {
             const Json& p = Member(j, "selectorSelected");
             return Seat(Int(p, "Item1")) + " shakes hands with " + Seat(Int(p, "Item2"));
         }},
        {37, [](const Json& j) { return "handshake: " + Seat(Int(j, "alonePlayer")) + " is left alone"; }},
        // ---- policy-card ----
        {13,
         [](const Json& j) {
             std::vector<int> yes, no;
             // Each vote goes to one of two lists, and a vote without a true IsYes counts as a no,
             // the same reading Track() uses for its count.
             const Json& votes = Member(j, "votes");
             if (votes.is_array())
                 for (const auto& v : votes) (Bool(v, "IsYes") ? yes : no).push_back(Int(v, "PlayerId"));
             return "vote on " + Seat(Int(j, "candidateChancellorId")) + ": yes " + Seats(yes) + "; no " + Seats(no);
         }},
        {38,
         [](const Json& j) {
             // The cards come either as the list itself or as an object holding it under
             // selectedCards.
             const Json& cards = Member(j, "cards");
             return "enacted: " + Cards(cards.is_object() ? Member(cards, "selectedCards") : cards) + " policy";
         }},
        {49, [](const Json& j) { return "chancellor candidate: " + Seat(Int(j, "selectedChancellor")); }},
        {50, [](const Json& j) { return "president: " + Seat(Int(j, "presidentId")); }},
        {52, [](const Json& j) { return "the president " + Seat(Int(j, "presidentId")) + " looks at the top three cards"; }},
        {53,
         [](const Json& j) {
             return "the president " + Seat(Int(j, "presidentId")) + " discards " +
                    Cards(Member(Member(j, "policySelection"), "discardedCards"));
         }},
        {55, [](const Json& j) { return Seat(Int(j, "executedPlayerId")) + " is executed"; }},
        {56,
         [](const Json& j) {
             static const char* states[] = {"none", "asked", "accepted", "declined"};
             // A missing state reads as 0, "none", while a number outside the four names prints
             // "?" instead of indexing past the array.
             int s = Int(Member(j, "vetoInfo"), "state", 0);
             return std::string("veto: ") + (s >= 0 && s < 4 ? states[s] : "?");
         }},
        {59,
         [](const Json& j) {
             // A value other than 0 or 1, including the -1 of a missing field, prints
             // "undeclared".
             int party = Int(j, "playerGroupType");
             return "the president declares " + Seat(Int(j, "playerId")) + " " +
                    (party == 0 ? "fascist" : party == 1 ? "liberal" : "undeclared");
         }},
        {60,
         [](const Json& j) {
             return "the president " + Seat(Int(j, "presidentId")) + " inspects " + Seat(Int(j, "selectedPlayerId"));
         }},
        {63, [](const Json& j) { return SeatOfText(j, "playerId") + " reserves a speaking turn"; }},
        {64, [](const Json& j) { return SeatOfText(j, "playerId") + " cancels the speaking turn"; }},
        {80,
         [](const Json& j) {
             auto deserters = Ints(j, "deserterPlayers");
             // An empty list gives no line, so this record shows up only when somebody has
             // deserted.
             return deserters.empty() ? std::string() : "deserters: " + Seats(deserters);
         }},
        {65, [](const Json&) { return std::string("chaos: the top card is enacted"); }},
        {66,
         [](const Json& j) {
             return "proposed government: president " + Seat(Int(j, "presidentId")) + ", chancellor " +
                    Seat(Int(j, "chancellorId"));
         }},
        {68,
         [](const Json& j) { return "special election: " + Seat(Int(j, "SelectedPlayerForSpecialElection")) + " presides next"; }},
        {69, [](const Json& j) { return Bool(j, "IsZulmekZone") ? std::string("the leader zone is reached") : std::string(); }},
        {70, [](const Json&) { return std::string("discussion starts"); }},
        {71, [](const Json&) { return std::string("discussion ends"); }},
        {72,
         [](const Json& j) {
             // Catches only a record that names no chancellor. One that names the candidate of a
             // lost vote is corrected in Add(), which knows the vote before it.
             if (Int(j, "chancellorId") < 0) return std::string("the election failed");
             return "government elected: president " + Seat(Int(j, "presidentId")) + ", chancellor " +
                    Seat(Int(j, "chancellorId"));
         }},
        {79,
         [](const Json& j) {
             int seat = Int(j, "selectedChancellor");
             return seat < 0 ? std::string("the candidate stays") : "candidate changed to " + Seat(seat);
         }},
    };
    return table;
}

}  // namespace

// Ids count from 0 and shown seats from 1, so id 0 is "seat 1". A negative id means that no player
// was given.
std::string MatchTranscript::Seat(int playerId)
{
    return playerId < 0 ? std::string("nobody") : "seat " + std::to_string(playerId + 1);
}

std::string MatchTranscript::RoleName(RoleList role)
{
    switch (role) {
    case RoleList::Mayor: return "mayor";
    case RoleList::NormalKovra: return "killer";
    case RoleList::DieHard: return "die-hard";
    case RoleList::Godfather: return "godfather";
    case RoleList::NormalCitizen: return "citizen";
    case RoleList::Doctor: return "doctor";
    case RoleList::DrLecter: return "Dr Lecter";
    case RoleList::Detective: return "detective";
    case RoleList::Professional: return "professional";
    case RoleList::Psychiatrist: return "psychiatrist";
    case RoleList::TempKovra: return "temporary killer";
    case RoleList::Liberal: return "liberal";
    case RoleList::Fascist: return "fascist";
    case RoleList::Zulmek: return "secret leader";
    case RoleList::Radical: return "radical";
    // Callers cast numbers from the records to RoleList unchecked, so a value that matches no case
    // has to end here.
    default: return "no role";
    }
}

// The flag changes the names of sides 0 and 1 only; side 2 is the radical either way.
std::string MatchTranscript::SideName(int winnerSide, bool policyCard)
{
    switch (winnerSide) {
    case 0: return policyCard ? "liberals" : "town";
    case 1: return policyCard ? "fascists" : "killers";
    case 2: return "radical";
    default: return "";
    }
}

std::string MatchTranscript::Describe(const std::string& commandText)
{
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object and so gives an empty line.
    Json j = Json::parse(commandText, nullptr, false);
    if (!j.is_object()) return {};
    // A record without an integer opCode looks up -1, which the table does not hold.
    auto it = Describers().find(Int(j, "opCode"));
    if (it == Describers().end()) return {};
    try {
        return it->second(j);
    } catch (const std::exception&) {
        return {};  // a field of an unexpected shape: the line is left out, not the match
    }
}

void MatchTranscript::Add(const std::string& commandText)
{
    Json j = Json::parse(commandText, nullptr, false);
    // For a text that is not an object this is -1, the line is empty and Track() returns at once,
    // so nothing changes.
    const int op = Int(j, "opCode");
    std::string line = Describe(commandText);
    // The cabinet result names the candidate either way: the votes before it say whether he
    // was elected.
    if (op == 72 && !line.empty() && !lastElectionPassed_) line = "the election failed";
    // Runs before the empty-line return, because a step without a line can still matter: a
    // temporary killer who chooses nobody prints nothing but must clear the final-shot target.
    Track(op, commandText);
    if (line.empty()) return;
    lines_.push_back("[day " + std::to_string(Int(j, "dayNumber", 0)) + "] " + line);
}

void MatchTranscript::Exit(int role, const std::string& how)
{
    using R = RoleList;
    // Only these four roles count as killers here. Any other, including the -1 of an unknown role,
    // is noted as a town exit. Each call overwrites the last one on its side, so the final exit is
    // what remains.
    const bool killer = role == static_cast<int>(R::NormalKovra) || role == static_cast<int>(R::Godfather) ||
                        role == static_cast<int>(R::DrLecter) || role == static_cast<int>(R::TempKovra);
    (killer ? lastKillerExit_ : lastTownExit_) = how;
}

void MatchTranscript::Track(int opCode, const std::string& commandText)
{
    Json j = Json::parse(commandText, nullptr, false);
    if (!j.is_object()) return;
    // Gives -1 for a seat outside the dealt roles, which includes every seat before opCode 1 has
    // been seen.
    auto roleOf = [&](int id) { return id >= 0 && id < static_cast<int>(roles_.size()) ? roles_[id] : -1; };
    switch (opCode) {
    case 1: roles_ = Ints(j, "playerRoles"); break;
    case 13: {
        int yes = 0, all = 0;
        const Json& votes = Member(j, "votes");
        if (votes.is_array())
            for (const auto& v : votes) {
                ++all;
                yes += Bool(v, "IsYes");
            }
        // A strict majority of the votes in the record: 4 of 7 passes since 8 > 7, while 3 of 6
        // fails since 6 is not more than 6. No votes at all also fail. Add() reads this when the
        // cabinet result follows.
        lastElectionPassed_ = yes * 2 > all;
        break;
    }
    // Kept because the end record is read later. For "leader executed" this must also be the step
    // just before the end, though an opCode 80 may come between: 55, 80, 41 still qualifies.
    case 55: lastExecutedRole_ = roleOf(Int(j, "executedPlayerId")); break;
    case 14: Exit(roleOf(Int(j, "exitPlayerId")), "day vote"); break;
    case 37: Exit(roleOf(Int(j, "alonePlayer")), "handshake"); break;
    case 28: {
        const Json& action = Member(j, "roleActionsData");
        // Remembered until the next day announcement, where it tells the final shot from an
        // ordinary night kill.
        if (Int(action, "role") == static_cast<int>(RoleList::TempKovra)) finalShotTarget_ = Int(action, "selectedId");
        break;
    }
    case 24:
        // Ids are taken in list order, so if two players of one side died, the later one sets that
        // side's exit. With target 4 and killed [4, 2], seat 5 is marked "final shot" and seat 3
        // "night kill".
        for (int id : Ints(Member(j, "dayAnnouncementData"), "lastNightKilledIds"))
            Exit(roleOf(id), id == finalShotTarget_ ? "final shot" : "night kill");
        // Cleared so that a later night's death of the same seat is not called a final shot.
        finalShotTarget_ = -1;
        break;
    case 41: {
        // Holds the winning side, 0, 1 or 2, despite its name. During this case lastOpCode_ is
        // still the step before the end, as it is updated after the switch.
        const int side = Int(j, "isKovraWon");
        // The first seat's role tells the two games apart, which relies on the policy-card roles
        // being numbered from Liberal upwards. Without dealt roles the match is treated as
        // night-and-day.
        const bool policy = !roles_.empty() && roles_.front() >= static_cast<int>(RoleList::Liberal);
        // The town wins by the way the last killer left; the killers by the way the town
        // player left who made them as many.
        if (!policy)
            winPath_ = side == 0 ? lastKillerExit_ : lastTownExit_;
        else if (side == 2)
            winPath_ = "radical executed";
        else if (side == 1)
            winPath_ = lastOpCode_ == 13 ? "leader elected in the zone" : "board full";
        else
            winPath_ = lastOpCode_ == 55 && lastExecutedRole_ == static_cast<int>(RoleList::Zulmek) ? "leader executed"
                                                                                                     : "board full";
        break;
    }
    default: break;
    }
    // The deserter count follows every step and tells nothing of the end.
    if (opCode != 80) lastOpCode_ = opCode;
}

}  // namespace Devtools
