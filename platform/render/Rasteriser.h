#pragma once
// Draws a display list with SDL2's software renderer onto a surface: the same code for a PNG
// and a window frame, so both are the same pixels. The reference canvas is scaled to fit the
// target. Shaped text runs are cached as textures by (text, face, size, colour, direction);
// a failed allocation logs and skips that primitive.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/render/DisplayList.h"
#include "platform/render/Fonts.h"
#include "platform/render/TextLayout.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace Platform::Render {

class Rasteriser {
public:
    // The renderer draws onto a surface (SDL_CreateSoftwareRenderer); fonts may be nullptr,
    // then no text is drawn.
    Rasteriser(SDL_Renderer* renderer, Fonts* fonts);
    ~Rasteriser();
    Rasteriser(const Rasteriser&) = delete;
    Rasteriser& operator=(const Rasteriser&) = delete;

    void Draw(const DisplayList& list, int width, int height);
    void ClearTextCache();
    size_t CachedRuns() const { return runs_.size(); }
    // Canvas point under a target pixel, for the pointer.
    static Vector2 ToCanvas(const DisplayList& list, int width, int height, float px, float py);
    // The target pixel a canvas point is drawn at (ToCanvas's inverse).
    static Vector2 ToTarget(const DisplayList& list, int width, int height, Vector2 canvasPoint);

private:
    struct Mapping {
        float scale, ox, oy;
        Vector2 operator()(Vector2 p) const { return {ox + p.x * scale, oy + p.y * scale}; }
    };
    static Mapping MappingFor(Vector2 canvas, int width, int height);
    void Fill(const std::vector<Vector2>& canvasPoints, const std::vector<int>& indices, Ui::Color color,
              const Mapping& m);
    void DrawQuadTexture(SDL_Texture* texture, const std::array<Vector2, 4>& canvasCorners, float alpha,
                         const Mapping& m);
    void DrawText(const DrawItem& item, const Mapping& m);
    void DrawImage(const DrawItem& item, const Mapping& m);
    SDL_Texture* RunTexture(const TextRun& run, int pixelSize, Ui::Color color, int* w, int* h);

    SDL_Renderer* renderer_;
    Fonts* fonts_;
    std::unique_ptr<TextLayout> layout_;
    struct CachedRun {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    std::map<std::tuple<std::string, int, int, uint32_t, bool, std::string>, CachedRun> runs_;
    std::map<const Ui::Texture2D*, std::pair<std::shared_ptr<const Ui::Texture2D>, SDL_Texture*>> images_;
    uint64_t frame_ = 0;
};

// A surface-backed target (no display needed): draws and writes PNG files.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height, Fonts* fonts);
    ~OffscreenTarget();
    bool Ok() const { return renderer_ != nullptr; }
    void Draw(const DisplayList& list);
    SDL_Surface* Surface() const { return surface_; }
    Rasteriser& Raster() { return *raster_; }
    bool SavePng(const std::string& path, std::string* error) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Rasteriser> raster_;
};

bool SaveSurfacePng(SDL_Surface* surface, const std::string& path, std::string* error);

}  // namespace Platform::Render
