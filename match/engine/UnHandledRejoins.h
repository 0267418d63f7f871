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
    void ToJson(Json& out) const override
    {
        Foundation::JsonSerializer::Write(out, "ID", ID);
        Foundation::JsonSerializer::Write(out, "logicalIds", logicalIds);
    }
    bool FromJson(const Json& in) override
    {
        std::vector<int> ids;
        std::string id;
        if (!Foundation::JsonSerializer::ReadOptional(in, "ID", id) ||
            !Foundation::JsonSerializer::ReadOptional(in, "logicalIds", ids))
            return false;
        ID = std::move(id);
        logicalIds = std::move(ids);
        return true;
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
