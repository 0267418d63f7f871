/*
 * Loads the board layouts from a parsed asset and picks the one that fits a party and a player
 * count. Read checks the document entry by entry through an AssetReader, turning party and action
 * nodes into enum values with the two helpers below, which compare against the same name functions
 * that are exported. The result is collected in a local list and replaces boardConfigs only when
 * the whole document has passed. Lookups therefore need a successful Read first, or a list filled
 * by other means.
 */
#include "match/rules/BoardRepository.h"

namespace BoardGame::Logic {

using Foundation::Json;

// A value outside the listed cases gives an empty view.
std::string_view PartyTypeName(PartyType type) {
    switch (type) {
        case PartyType::Fascist: return "Fascist";
        case PartyType::Liberal: return "Liberal";
        case PartyType::NoN: return "NoN";
    }
    return {};
}

std::string_view BoardActionTypeName(BoardActionType type) {
    switch (type) {
        case BoardActionType::NoAction: return "NoAction";
        case BoardActionType::InspectAPlayer: return "InspectAPlayer";
        case BoardActionType::SpecialElection: return "SpecialElection";
        case BoardActionType::ExecuteAPlayer: return "ExecuteAPlayer";
        case BoardActionType::VetoPolicy: return "VetoPolicy";
        case BoardActionType::InspectTop3Cards: return "InspectTop3Cards";
    }
    return {};
}

namespace {

// Accepts the number or the name.
bool ReadParty(const Json& node, PartyType& out) {
    // Names must match exactly, including upper and lower case. NoN is accepted here, so a caller
    // that needs a real party has to exclude it.
    for (PartyType t : {PartyType::NoN, PartyType::Fascist, PartyType::Liberal}) {
        if ((node.is_string() && node.get<std::string>() == PartyTypeName(t)) ||
            (node.is_number_integer() && node.get<int64_t>() == static_cast<int>(t))) {
            out = t;
            return true;
        }
    }
    // Without a match the output keeps its former value.
    return false;
}

bool ReadAction(const Json& node, BoardActionType& out) {
    // The bound must reach the highest action value. A new action above 5 would be refused as a
    // number and as a name until the bound is raised, and its name also needs a case in
    // BoardActionTypeName.
    for (int v = 0; v <= 5; ++v) {
        const auto t = static_cast<BoardActionType>(v);
        if ((node.is_string() && node.get<std::string>() == BoardActionTypeName(t)) ||
            (node.is_number_integer() && node.get<int64_t>() == v)) {
            out = t;
            return true;
        }
    }
    return false;
}

}  // namespace

// List order decides between overlapping ranges: with 5 to 8 listed before 7 to 10, a count of 7
// gets the first. The pointer leads into boardConfigs, so a later successful Read makes it
// invalid. Null means that no range fits.
const BoardConfig* BoardRepository::GetMatchingBoardConfigs(PartyType partyType, int playerCount) const {
    for (const auto& c : boardConfigs) {
        if (c.boardPartyType != partyType) continue;
        if (c.minPlayerCountCanPlayWithBoard <= playerCount && playerCount <= c.maxPlayerCountCanPlayWithBoard)
            return &c;
    }
    return nullptr;
}

// On false the reader holds the reason and boardConfigs is unchanged. An empty list is valid and
// leaves the repository without boards.
bool BoardRepository::Read(const Json& j, AssetReader& reader) {
    const Json* list = reader.RequireArray(j, "", "boardConfigs");
    if (list == nullptr) return false;
    std::vector<BoardConfig> read;
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string path = AssetReader::Index("boardConfigs", i);
        BoardConfig c;
        if (!reader.Require(e, path, "minPlayerCountCanPlayWithBoard", c.minPlayerCountCanPlayWithBoard) ||
            !reader.Require(e, path, "maxPlayerCountCanPlayWithBoard", c.maxPlayerCountCanPlayWithBoard) ||
            !reader.Require(e, path, "startZulmekZone", c.startZulmekZone))
            return false;
        const Json* party = reader.RequireMember(e, path, "boardPartyType");
        if (party == nullptr) return false;
        if (!ReadParty(*party, c.boardPartyType) || c.boardPartyType == PartyType::NoN)
            return reader.Fail(AssetReader::Member(path, "boardPartyType"), "not a party");
        // Equal bounds pass, which makes a board for exactly one player count.
        if (c.minPlayerCountCanPlayWithBoard > c.maxPlayerCountCanPlayWithBoard)
            return reader.Fail(AssetReader::Member(path, "maxPlayerCountCanPlayWithBoard"), "below the minimum");
        const Json* slots = reader.RequireArray(e, path, "boardActions");
        if (slots == nullptr) return false;
        if (slots->empty()) return reader.Fail(AssetReader::Member(path, "boardActions"), "a board needs slots");
        for (size_t k = 0; k < slots->size(); ++k) {
            const Json& s = (*slots)[k];
            const std::string sPath = AssetReader::Index(AssetReader::Member(path, "boardActions"), k);
            BoardAction action;
            BoardActionTooltipConfig tooltip;
            const Json* types = reader.RequireArray(s, sPath, "actionType");
            if (types == nullptr) return false;
            // An empty list runs no pass and leaves a plain slot. A bad entry is reported with its
            // full position, such as "boardConfigs[0].boardActions[2].actionType[1]".
            for (size_t t = 0; t < types->size(); ++t) {
                BoardActionType type{};
                if (!ReadAction((*types)[t], type))
                    return reader.Fail(AssetReader::Index(AssetReader::Member(sPath, "actionType"), t),
                                       "not a board action");
                action.actionType.push_back(type);
            }
            // The tooltip is looked up directly because RequireMember would record a missing key
            // as a failure. Without one the slot gets an empty tooltip.
            if (const Json* tip = Foundation::JsonSerializer::FindMember(s, "boardActionTooltipConfig")) {
                if (!tip->is_object())
                    return reader.Fail(AssetReader::Member(sPath, "boardActionTooltipConfig"), "wrong type");
                if (!reader.Optional(*tip, AssetReader::Member(sPath, "boardActionTooltipConfig"),
                                     "tooltipPopup", tooltip.tooltipPopup))
                    return false;
            }
            // Action and tooltip are added together, even when both are empty, so that index k
            // means the same slot in both lists.
            c.boardActions.push_back(std::move(action));
            c.boardActionTooltips.push_back(std::move(tooltip));
        }
        read.push_back(std::move(c));
    }
    boardConfigs = std::move(read);
    return true;
}

}  // namespace BoardGame::Logic
