/*
 * Holds the night's outcomes as records that list their own fields. Each Fields template passes a
 * name and a member to a visitor, and equality is written out by hand next to it. A new member
 * therefore has to be added in both places to be visited and compared.
 */
#pragma once
// What a night's actions came to. Travels as the end-of-night command's nightResults object;
// an outcome is null when its role did not act that night.
#include <optional>
#include <utility>
#include <vector>

#include "match/commands/CommandJson.h"

namespace BoardGame::Logic::Kovra {

using Command::JsonFieldRecord;

// The outcome of one ability. abilityEffect is always null.
struct AbilityUse : JsonFieldRecord<AbilityUse> {
    bool isUsed = false;
    bool success = false;
    Foundation::Json abilityEffect = nullptr;

    AbilityUse() = default;
    // Sets the two flags only; abilityEffect keeps its null.
    AbilityUse(bool used, bool succeeded) : isUsed(used), success(succeeded) {}
    // abilityEffect is left out, so two uses with equal flags are equal.
    bool operator==(const AbilityUse& o) const { return isUsed == o.isUsed && success == o.success; }

    // S is a template parameter so that the one list can serve a const record as well as one being
    // filled.
    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("isUsed", s.isUsed);
        v("success", s.success);
        v("abilityEffect", s.abilityEffect);
    }
};

struct NightResultsData : JsonFieldRecord<NightResultsData> {
    // An empty optional differs from AbilityUse(false, false): the two compare unequal.
    std::optional<AbilityUse> doctorSuccess;
    std::optional<AbilityUse> sniperSuccess;
    std::optional<AbilityUse> detectiveSuccess;
    std::optional<AbilityUse> dieHardAbilityUsed;
    // A plain bool has no null state, so false is also what a night without the ability shows.
    bool diehardUsedShield = false;
    std::optional<AbilityUse> psychiatristSuccess;
    std::optional<AbilityUse> kovraKillSuccess;
    std::optional<AbilityUse> drLecterSuccess;
    std::vector<std::pair<AbilityUse, int>> abilitySuccess;

    bool operator==(const NightResultsData& o) const
    {
        // abilitySuccess compares element by element, so the same pairs in another order count as
        // different results.
        return doctorSuccess == o.doctorSuccess && sniperSuccess == o.sniperSuccess &&
               detectiveSuccess == o.detectiveSuccess && dieHardAbilityUsed == o.dieHardAbilityUsed &&
               diehardUsedShield == o.diehardUsedShield && psychiatristSuccess == o.psychiatristSuccess &&
               kovraKillSuccess == o.kovraKillSuccess && drLecterSuccess == o.drLecterSuccess &&
               abilitySuccess == o.abilitySuccess;
    }

    template <typename S, typename V>
    static void Fields(S& s, V& v)
    {
        v("doctorSuccess", s.doctorSuccess);
        v("sniperSuccess", s.sniperSuccess);
        v("detectiveSuccess", s.detectiveSuccess);
        v("dieHardAbilityUsed", s.dieHardAbilityUsed);
        v("diehardUsedShield", s.diehardUsedShield);
        v("psychiatristSuccess", s.psychiatristSuccess);
        v("kovraKillSuccess", s.kovraKillSuccess);
        v("drLecterSuccess", s.drLecterSuccess);
        v("abilitySuccess", s.abilitySuccess);
    }
};

// The rule controller's part of the game-state backup: nothing to keep.
struct GameLogicData : JsonFieldRecord<GameLogicData> {
    // Visits no field, but gives this record the same Fields form as the others.
    template <typename S, typename V>
    static void Fields(S&, V&) {}
};

}  // namespace BoardGame::Logic::Kovra
