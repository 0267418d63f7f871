#pragma once
// The authoring tool of an advanced offer's card description (developer builds): "Generate
// JSON" writes a model with the reply's keys and without the client fields; "Import JSON" reads
// a text with the replies' settings into a model.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "meta/economy/AdvancedOffers.h"

namespace Features::LayerThree::Shop::AdvancedLimitedOffer::Dev {

class ALOModelJsonCreator {
public:
    std::string input;
    ALOModel aloModel;
    std::string output;

    void GenerateJson();
    // False (and the model untouched) when the input does not read.
    bool ImportJson(std::string* error = nullptr);
};

// `pardavel meta alo-json --generate|--import FILE`: 0 on success, 1 for an unreadable file, 2 for bad options.
int RunAloJson(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Features::LayerThree::Shop::AdvancedLimitedOffer::Dev
