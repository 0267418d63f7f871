/*
 * Turns the JSON text of a card description into a model and back again for the command line.
 * RunAloJson reads the whole file into a creator's input and imports it in both modes; only after
 * that does it print, either a short summary of the model or the JSON generated from it. So
 * --generate rewrites an existing description in the model's own form and does not start from
 * nothing.
 */
#include "meta/economy/dev/ALOModelJsonCreator.h"

#include <fstream>
#include <sstream>

namespace Features::LayerThree::Shop::AdvancedLimitedOffer::Dev {

void ALOModelJsonCreator::GenerateJson() { output = aloModel.ToJson().dump(2); }

bool ALOModelJsonCreator::ImportJson(std::string* error) {
    // With exceptions switched off, a syntax error comes back as a discarded value, so bad text
    // ends in a false return and not in a throw.
    auto json = Foundation::Json::parse(input, nullptr, false);
    if (json.is_discarded()) {
        if (error) *error = "not JSON";
        return false;
    }
    auto model = ALOModel::Read(json, error);
    if (!model) return false;
    aloModel = std::move(*model);
    return true;
}

int RunAloJson(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // args: "alo-json", "--generate" or "--import", FILE
    if (args.size() != 3 || (args[1] != "--generate" && args[1] != "--import")) {
        err << "usage: pardavel meta alo-json --generate|--import FILE\n";
        return 2;
    }
    std::ifstream in(args[2], std::ios::binary);
    if (!in) {
        err << "pardavel: alo-json: cannot read " << args[2] << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    ALOModelJsonCreator creator;
    creator.input = text.str();
    std::string error;
    // A seed's whole "image" object or the model alone: both read as the model.
    if (!creator.ImportJson(&error)) {
        err << "pardavel: alo-json: " << args[2] << " does not read as a card description (" << error << ")\n";
        return 1;
    }
    if (args[1] == "--import") {
        const auto& m = creator.aloModel;
        // Title, theme and supporter part may each be absent from a model that reads correctly, so
        // each is tested before use.
        out << "title: " << (m.Title ? m.Title->TitleText : "") << "\n";
        out << "theme: " << (m.ThemeInfo ? std::to_string(m.ThemeInfo->DefaultThemeId) : "-")
            << (m.ThemeInfo && m.ThemeInfo->UseDefaultTheme ? " (default theme)" : "") << "\n";
        out << "supporter part: " << (m.SupporterInfo ? "yes" : "no") << "\n";
    }
    creator.GenerateJson();
    out << creator.output << "\n";
    return 0;
}

}  // namespace Features::LayerThree::Shop::AdvancedLimitedOffer::Dev
