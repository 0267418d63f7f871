/*
 * Parses the role card sets from JSON and answers lookups by position. Read builds a local list
 * and moves it into configs only once the whole document has passed, so a failed read leaves the
 * earlier sets in place. GetConfig and GetRoleIndex index that same vector, so a configId here is
 * a position in the asset's list and not a stored key.
 */
#include "match/rules/RoleCardsConfigs.h"

namespace BoardGame::Logic {

using Foundation::Json;

const RoleCardsConfig* RoleCardsConfigs::GetConfig(int configId) const {
    if (configId < 0 || configId >= static_cast<int>(configs.size())) return nullptr;
    // Points into the vector, so the pointer must not be kept across a later Read, which replaces
    // the contents.
    return &configs[static_cast<size_t>(configId)];
}

int RoleCardsConfigs::GetRoleIndex(RoleList role, int configId) const {
    const RoleCardsConfig* config = GetConfig(configId);
    if (config == nullptr) return -1;
    for (size_t i = 0; i < config->roles.size(); ++i)
        if (config->roles[i].role == role) return static_cast<int>(i);
    return -1;
}

bool RoleCardsConfigs::Read(const Json& j, AssetReader& reader) {
    const Json* list = reader.RequireArray(j, "", "configs");
    if (list == nullptr) return false;
    std::vector<RoleCardsConfig> read;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = AssetReader::Index("configs", i);
        const Json& e = (*list)[i];
        RoleCardsConfig c;
        if (!reader.Optional(e, path, "backImage", c.backImage)) return false;
        const Json* roles = reader.RequireArray(e, path, "roles");
        if (roles == nullptr) return false;
        for (size_t k = 0; k < roles->size(); ++k) {
            const std::string rPath = AssetReader::Index(AssetReader::Member(path, "roles"), k);
            RoleCard card;
            if (!reader.Require((*roles)[k], rPath, "role", card.role) ||
                !reader.Optional((*roles)[k], rPath, "frontImage", card.frontImage) ||
                !reader.Optional((*roles)[k], rPath, "description", card.description))
                return false;
            // Require yields a RoleList whose number may still lie outside the enumeration: 17
            // passes, 18 is refused.
            if (!RoleListFromInt(static_cast<int>(card.role)))
                return reader.Fail(AssetReader::Member(rPath, "role"), "not a role");
            c.roles.push_back(std::move(card));
        }
        read.push_back(std::move(c));
    }
    configs = std::move(read);
    return true;
}

}  // namespace BoardGame::Logic
