#pragma once
// Rejoined players whose rejoin the host has not yet served; backed up, so that a new host
// after a host change still serves them.
#include <algorithm>
#include <string>
#include <vector>

#include "match/engine/IGameStateData.h"

namespace BoardGame::Logic {

class UnHandledRejoins : public IGameStateData {
public:
    std::string ID;
    std::vector<int> logicalIds;

    std::string GetId() const override { return "uhr"; }
    void WriteState(Json& out) const override
    {
        out["ID"] = ID.empty() ? Json(nullptr) : Json(ID);
        out["logicalIds"] = logicalIds;
    }
    void ReadState(const Json& in) override
    {
        std::vector<int> ids;
        if (in.contains("logicalIds") && !in.at("logicalIds").is_null())
            ids = in.at("logicalIds").get<std::vector<int>>();
        std::string id;
        if (in.contains("ID") && !in.at("ID").is_null()) id = in.at("ID").get<std::string>();
        logicalIds = std::move(ids);
        ID = std::move(id);
    }

    bool Has(int id) const { return std::find(logicalIds.begin(), logicalIds.end(), id) != logicalIds.end(); }
    void Add(int id)
    {
        if (!Has(id)) logicalIds.push_back(id);
    }
    bool Remove(int id)
    {
        auto it = std::find(logicalIds.begin(), logicalIds.end(), id);
        if (it == logicalIds.end()) return false;
        logicalIds.erase(it);
        return true;
    }
};

}  // namespace BoardGame::Logic
