#pragma once
// Texture overrides of a drawn widget, by slot index (an animated card's face sits in one
// slot). A slot never set is empty.
#include <string>
#include <vector>

namespace Platform::Ui {

class Material {
public:
    void SetTexture(size_t slot, std::string spriteId) {
        if (slot >= textures_.size()) textures_.resize(slot + 1);
        textures_[slot] = std::move(spriteId);
    }
    const std::string& GetTexture(size_t slot) const {
        static const std::string none;
        return slot < textures_.size() ? textures_[slot] : none;
    }
    size_t SlotCount() const { return textures_.size(); }

private:
    std::vector<std::string> textures_;
};

}  // namespace Platform::Ui
