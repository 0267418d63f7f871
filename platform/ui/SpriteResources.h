#pragma once
// The sprites shipped under resource folders ("SpriteStickers/<sheet>"): a folder names an
// ordered list of sprite ids. The asset loader registers them; screens load a folder whole.
#include <string>
#include <vector>

namespace Platform::Ui::SpriteResources {

void Register(const std::string& folder, std::vector<std::string> sprites);
// The sprites of a folder in order; empty for an unknown one.
std::vector<std::string> LoadAll(const std::string& folder);
void Clear();

}  // namespace Platform::Ui::SpriteResources
