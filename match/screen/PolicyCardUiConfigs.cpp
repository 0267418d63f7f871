/*
 * Turns JSON into three small tables of UI rows and looks rows up in them. Each FromJson names its
 * list and hands ReadRows a lambda that fills one row, so the shape checks and the logging sit in
 * one place. Lookups by type scan from the front, so the first of two rows with the same type
 * wins, and a type with no row gives an empty result. The lookup for a list of cards goes by
 * position instead, which makes row order matter.
 */
#include "match/screen/PolicyCardUiConfigs.h"

#include "platform/core/Debug.h"

namespace BoardGame::Kovra::Screen {

namespace {

// A missing key or a non-object gives an empty list silently, while a key holding something other
// than a list is logged. A row is pushed only after fill returns, so an entry that throws is
// dropped whole and the rows after it move up one place.
template <class Row, class Fill>
std::vector<Row> ReadRows(const Foundation::Json& j, const char* config, const char* key, Fill fill) {
    std::vector<Row> rows;
    if (!j.is_object() || !j.contains(key)) return rows;
    const auto& list = j.at(key);
    if (!list.is_array()) {
        Platform::Debug::LogError(std::string(config) + ": " + key + " is not a list");
        return rows;
    }
    for (const auto& e : list) {
        try {
            Row row;
            fill(e, row);
            rows.push_back(std::move(row));
        } catch (const std::exception& ex) {
            Platform::Debug::LogError(std::string(config) + ": skipped an entry: " + ex.what());
        }
    }
    return rows;
}

// An absent key gives an empty string, but a present value that is not a string throws, which
// makes ReadRows drop that entry.
std::string Text(const Foundation::Json& j, const char* key) {
    return j.contains(key) ? j.at(key).get<std::string>() : std::string();
}

}  // namespace

std::optional<LawCardUiStruct> PolicyCardUiConfig::GetLawCardUiStruct(PartyType type) const {
    for (const auto& e : uiCardConfig)
        if (e.type == type) return e;
    return std::nullopt;
}

std::vector<std::string> PolicyCardUiConfig::GetLawCardUiStruct(const std::vector<Logic::PolicyCardModel>& cards) const {
    std::vector<std::string> out;
    for (const auto& c : cards) {
        // LawType is used as an index and e.type is not consulted. With two rows, a value of 1
        // takes the second texture and 2 gives "". One string goes out per card, so results line
        // up with the input.
        const int i = static_cast<int>(c.LawType);
        out.push_back(i >= 0 && i < static_cast<int>(uiCardConfig.size()) ? uiCardConfig[static_cast<size_t>(i)].cardTexture
                                                                        : std::string());
    }
    return out;
}

PolicyCardUiConfig PolicyCardUiConfig::FromJson(const Foundation::Json& j) {
    PolicyCardUiConfig c;
    c.uiCardConfig = ReadRows<LawCardUiStruct>(j, "PolicyCardUiConfig", "uiCardConfig", [](const auto& e, auto& r) {
        r.type = static_cast<PartyType>(e.at("type").template get<int>());
        r.cardTexture = Text(e, "cardTexture");
    });
    // This read happens outside the try block in ReadRows, so the type is tested first instead of
    // letting get throw out of FromJson.
    if (j.is_object() && j.contains("backTexture") && j.at("backTexture").is_string())
        c.backTexture = j.at("backTexture").get<std::string>();
    return c;
}

std::string ElectionCardUiConfig::GetRawImage(ElectionCardType type) const {
    for (const auto& e : data)
        if (e.type == type) return e.Image;
    return {};
}

ElectionCardUiConfig ElectionCardUiConfig::FromJson(const Foundation::Json& j) {
    ElectionCardUiConfig c;
    c.data = ReadRows<ElectionCardUiData>(j, "ElectionCardUiConfig", "data", [](const auto& e, auto& r) {
        r.type = static_cast<ElectionCardType>(e.at("ElectionCardType").template get<int>());
        r.Image = Text(e, "Image");
    });
    return c;
}

std::string PartyUIGroupConfig::GetPartySprite(PartyType type) const {
    for (const auto& e : partyUIData)
        if (e.type == type) return e.partySprite;
    return {};
}

std::string PartyUIGroupConfig::GetPartyName(PartyType type) const {
    for (const auto& e : partyUIData)
        if (e.type == type) return e.name;
    return {};
}

PartyUIGroupConfig PartyUIGroupConfig::FromJson(const Foundation::Json& j) {
    PartyUIGroupConfig c;
    c.partyUIData = ReadRows<PartyUIGroupDataConfig>(j, "PartyUIGroupConfig", "partyUIData", [](const auto& e, auto& r) {
        r.type = static_cast<PartyType>(e.at("type").template get<int>());
        r.partySprite = Text(e, "partySprite");
        r.name = Text(e, "name");
    });
    return c;
}

}  // namespace BoardGame::Kovra::Screen
