/*
 * Draws a display list through an SDL renderer, in list order, so later items cover earlier ones.
 * Shapes become triangles in canvas units, which one Mapping turns into target pixels just before
 * SDL gets them. Text runs and decoded images become textures kept between frames; the frame
 * counter stamps each run so that stale ones can be dropped. OffscreenTarget wraps the same
 * drawing around a memory surface, which can then be saved as a PNG. The textures belong to the
 * renderer, so a Rasteriser has to be destroyed before its renderer.
 */
#include "platform/render/Rasteriser.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Debug.h"

namespace Platform::Render {

namespace {

constexpr float kPi = 3.14159265358979f;
const Ui::Color kBackground{0.86f, 0.87f, 0.90f, 1};

SDL_Color ToSdl(Ui::Color c)
{
    // Clamping comes before scaling, so out-of-range channels cannot wrap in the byte; 0.5 becomes
    // 127.5 and rounds to 128.
    auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Gives a colour as one integer for the run cache key, after rounding, so colours that look the
// same in 8 bits share a texture. {1, 0.5, 0, 1} gives 0xFF8000FF.
uint32_t Packed(Ui::Color c)
{
    SDL_Color s = ToSdl(c);
    return (uint32_t(s.r) << 24) | (uint32_t(s.g) << 16) | (uint32_t(s.b) << 8) | s.a;
}

// The set lives as long as the process and compares whole messages, so a failure repeated in every
// frame is logged once, while a different path or SDL error is logged anew.
void LogOnce(const std::string& what)
{
    static std::set<std::string> logged;
    if (logged.insert(what).second) Debug::LogError("render: " + what);
}

}  // namespace

// Without fonts there is no layout, and DrawText then returns before it reaches fonts_.
Rasteriser::Rasteriser(SDL_Renderer* renderer, Fonts* fonts)
    : renderer_(renderer), fonts_(fonts), layout_(fonts ? std::make_unique<TextLayout>(*fonts) : nullptr)
{
}

Rasteriser::~Rasteriser()
{
    ClearTextCache();
    for (auto& [key, entry] : images_)
        if (entry.second) SDL_DestroyTexture(entry.second);
}

void Rasteriser::ClearTextCache()
{
    for (auto& [key, run] : runs_)
        if (run.texture) SDL_DestroyTexture(run.texture);
    runs_.clear();
}

// The smaller ratio fits the whole canvas without distortion and the rest is split into equal
// bars. A 1080 x 1920 canvas on a 540 x 1200 target gets min(0.5, 0.625) = 0.5, ox 0 and oy (1200
// - 960) / 2 = 120.
Rasteriser::Mapping Rasteriser::MappingFor(Vector2 canvas, int width, int height)
{
    const float scale = std::min(width / canvas.x, height / canvas.y);
    return {scale, (width - canvas.x * scale) / 2, (height - canvas.y * scale) / 2};
}

// Inverse of the mapping used for drawing, so a pointer lands on what is seen there: with scale
// 0.5 and oy 120, pixel (270, 600) is canvas point (540, 960). Pixels in the bars give points
// outside the canvas.
Vector2 Rasteriser::ToCanvas(const DisplayList& list, int width, int height, float px, float py)
{
    const Mapping m = MappingFor(list.canvas, width, height);
    return {(px - m.ox) / m.scale, (py - m.oy) / m.scale};
}

Vector2 Rasteriser::ToTarget(const DisplayList& list, int width, int height, Vector2 canvasPoint)
{
    const Mapping m = MappingFor(list.canvas, width, height);
    return m(canvasPoint);
}

// Takes points in canvas units and three indices per triangle. The one colour goes on every
// vertex, which makes the shape flat.
void Rasteriser::Fill(const std::vector<Vector2>& points, const std::vector<int>& indices, Ui::Color color,
                      const Mapping& m)
{
    if (color.a <= 0 || points.empty()) return;
    const SDL_Color c = ToSdl(color);
    std::vector<SDL_Vertex> v(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2 p = m(points[i]);
        v[i] = SDL_Vertex{{p.x, p.y}, c, {0, 0}};
    }
    if (SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                           static_cast<int>(indices.size())) != 0)
        LogOnce(std::string("cannot draw a shape: ") + SDL_GetError());
}

// Corners come in the order top left, top right, bottom right, bottom left, matching the uv table.
// The white vertex colour leaves the texture's own colours alone and applies just the alpha.
void Rasteriser::DrawQuadTexture(SDL_Texture* texture, const std::array<Vector2, 4>& corners, float alpha,
                                 const Mapping& m)
{
    const SDL_Color c = ToSdl({1, 1, 1, alpha});
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = m(corners[i]);
        v[i] = SDL_Vertex{{p.x, p.y}, c, uv[i]};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
}

SDL_Texture* Rasteriser::RunTexture(const TextRun& run, int pixelSize, Ui::Color color, int* w, int* h)
{
    // The key holds whatever changes the pixels of a run, including direction and script, which
    // alter the shaping.
    auto key = std::make_tuple(run.text, static_cast<int>(run.face), pixelSize, Packed(color), run.rightToLeft,
                               run.script);
    auto it = runs_.find(key);
    if (it == runs_.end()) {
        CachedRun entry;
        TTF_Font* font = fonts_->Get(run.face, pixelSize);
        if (font) {
            Fonts::Prepare(font, run.rightToLeft, run.script);
            // Rendered opaque, because DrawQuadTexture applies the item's alpha when drawing;
            // otherwise it would count twice.
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, run.text.c_str(), ToSdl(color.WithAlpha(1)));
            if (!surface) {
                LogOnce(std::string("cannot shape a text run: ") + TTF_GetError());
            } else {
                entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                entry.w = surface->w;
                entry.h = surface->h;
                SDL_FreeSurface(surface);
                if (!entry.texture) LogOnce(std::string("cannot make a text texture: ") + SDL_GetError());
                else SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            }
        }
        // A run that failed is stored with a null texture, so it is not shaped again in each
        // frame.
        it = runs_.emplace(std::move(key), entry).first;
    }
    // Stamped on hits as well as on new entries; the clean-up at the end of Draw relies on it.
    it->second.lastUsed = frame_;
    *w = it->second.w;
    *h = it->second.h;
    return it->second.texture;
}

void Rasteriser::DrawText(const DrawItem& item, const Mapping& m)
{
    if (!layout_ || item.color.a <= 0) return;
    // Laid out at the pixel size it is drawn at, so glyphs are not scaled.
    const float k = item.Scale() * m.scale;
    // The positions below are divided by k, so zero must not get past here.
    if (k <= 0) return;
    TextStyle style = item.textStyle;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(style.pixelSize * k)));
    style.maxWidth = style.maxWidth * k;
    style.boxHeight = style.boxHeight * k;
    const TextLayoutResult laid = layout_->Layout(item.text, style);
    for (const auto& line : laid.lines) {
        for (const auto& run : line.runs) {
            int w = 0, h = 0;
            SDL_Texture* texture = RunTexture(run, style.pixelSize, item.color, &w, &h);
            if (!texture) continue;
            // Layout results are in pixels; dividing by k returns them to widget units, and
            // toCanvas and the mapping then scale them up again. A texture 100 pixels wide at k =
            // 0.5 spans 200 units and lands on 100 pixels. The texture is centred in the line
            // height.
            const float x0 = run.x / k, y0 = (line.y + (laid.lineHeight - h) / 2) / k;
            const float x1 = x0 + w / k, y1 = y0 + h / k;
            const std::array<Vector2, 4> corners = {item.toCanvas.Apply({x0, y0}), item.toCanvas.Apply({x1, y0}),
                                                    item.toCanvas.Apply({x1, y1}), item.toCanvas.Apply({x0, y1})};
            DrawQuadTexture(texture, corners, item.color.a, m);
        }
    }
}

// Needs item.texture to be set. The image is decoded at its first drawing, and the result, good or
// bad, is reused afterwards.
void Rasteriser::DrawImage(const DrawItem& item, const Mapping& m)
{
    auto it = images_.find(item.texture.get());
    if (it == images_.end()) {
        SDL_Texture* texture = nullptr;
        const auto& bytes = item.texture->Bytes();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes IMG_Load_RW close the stream, also when decoding fails.
        SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!surface) {
            LogOnce("cannot decode the image of " + item.path + ": " + IMG_GetError() + "; drawn as a stand-in");
        } else {
            texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
            if (!texture) LogOnce(std::string("cannot make an image texture: ") + SDL_GetError());
        }
        it = images_.emplace(item.texture.get(), std::make_pair(item.texture, texture)).first;
    }
    if (it->second.second) {
        DrawQuadTexture(it->second.second, item.Corners(), item.color.a, m);
    } else {
        const auto c = item.Corners();
        Fill({c[0], c[1], c[2], c[3]}, {0, 1, 2, 0, 2, 3}, StandInColor(item.path).WithAlpha(item.color.a), m);
    }
}

void Rasteriser::Draw(const DisplayList& list, int width, int height)
{
    ++frame_;
    const Mapping m = MappingFor(list.canvas, width, height);
    // The clear paints the whole target, bars included; the canvas background then goes over the
    // middle part.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 24, 26, 32, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    Fill({{0, 0}, {list.canvas.x, 0}, list.canvas, {0, list.canvas.y}}, {0, 1, 2, 0, 2, 3}, kBackground, m);

    bool clipped = false;
    for (const auto& item : list.items) {
        if (item.clip) {
            const auto& c = *item.clip;
            const Vector2 a = m({c[0], c[1]}), b = m({c[2], c[3]});
            SDL_Rect r{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                       static_cast<int>(std::ceil(b.x - a.x)), static_cast<int>(std::ceil(b.y - a.y))};
            SDL_RenderSetClipRect(renderer_, &r);
            clipped = true;
        } else if (clipped) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipped = false;
        }
        const auto& t = item.toCanvas;
        const float w = item.size.x, h = item.size.y;
        auto at = [&](float x, float y) { return t.Apply({x, y}); };
        switch (item.kind) {
        case Primitive::Rect:
            Fill({at(0, 0), at(w, 0), at(w, h), at(0, h)}, {0, 1, 2, 0, 2, 3}, item.color, m);
            break;
        case Primitive::HorizontalFill: {
            // With w = 200 and fill = 0.25 the bar covers 0 to 50, or 150 to 200 when filled from
            // the end.
            const float x0 = item.fillFromEnd ? w * (1 - item.fill) : 0, x1 = item.fillFromEnd ? w : w * item.fill;
            Fill({at(x0, 0), at(x1, 0), at(x1, h), at(x0, h)}, {0, 1, 2, 0, 2, 3}, item.color, m);
            break;
        }
        case Primitive::VerticalFill: {
            // With y down, the normal fill grows from the bottom: h = 100 and fill = 0.25 covers
            // 75 to 100, or 0 to 25 when filled from the end.
            const float y0 = item.fillFromEnd ? 0 : h * (1 - item.fill), y1 = item.fillFromEnd ? h * item.fill : h;
            Fill({at(0, y0), at(w, y0), at(w, y1), at(0, y1)}, {0, 1, 2, 0, 2, 3}, item.color, m);
            break;
        }
        case Primitive::RoundedRect: {
            // A radius above half the shorter side would make the corner arcs overlap.
            const float r = std::clamp(item.cornerRadius, 0.0f, std::min(w, h) / 2);
            std::vector<Vector2> pts{at(w / 2, h / 2)};
            // Clockwise from the top right, in step with the angles: corner 0 sweeps from -90 to 0
            // degrees, which with y down runs from the top edge to the right edge.
            const Vector2 centres[4] = {{w - r, r}, {w - r, h - r}, {r, h - r}, {r, r}};
            constexpr int kSteps = 6;
            for (int corner = 0; corner < 4; ++corner)
                for (int s = 0; s <= kSteps; ++s) {
                    const float a = (-90 + 90 * corner + 90.0f * s / kSteps) * kPi / 180;
                    pts.push_back(at(centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)));
                }
            std::vector<int> idx;
            const int n = static_cast<int>(pts.size()) - 1;
            // A fan around point 0. Four corners of 7 points give n = 28, and i % n + 1 turns 28
            // into 1, which closes the outline.
            for (int i = 1; i <= n; ++i) idx.insert(idx.end(), {0, i, i % n + 1});
            Fill(pts, idx, item.color, m);
            break;
        }
        case Primitive::RadialFill:
        case Primitive::Halo: {
            // Clockwise from the top on the screen (y down): (sin, -cos).
            const bool halo = item.kind == Primitive::Halo;
            const float sweep = halo ? 360 : item.fill * 360 * (item.fillClockwise ? 1 : -1);
            // About one step per 6 degrees: a half pie sweeps 180 degrees in 30 steps, a full one
            // in 60. The minimum of 2 keeps small slices from having no triangles.
            const int steps = std::max(2, static_cast<int>(std::fabs(sweep) / 6));
            const int rings = halo ? 3 : 1;
            for (int ring = 0; ring < rings; ++ring) {
                // The halo's rings have factors 1, 0.78 and 0.56 and overlap, so it is densest in
                // the middle: at colour alpha 1, three layers of 0.35 cover about 1 - 0.65^3 =
                // 0.73 there.
                const float f = halo ? 1.0f - 0.22f * ring : 1.0f;
                std::vector<Vector2> pts{at(w / 2, h / 2)};
                for (int s = 0; s <= steps; ++s) {
                    const float a = sweep * s / steps * kPi / 180;
                    pts.push_back(at(w / 2 + f * w / 2 * std::sin(a), h / 2 - f * h / 2 * std::cos(a)));
                }
                std::vector<int> idx;
                for (int i = 1; i < static_cast<int>(pts.size()) - 1; ++i) idx.insert(idx.end(), {0, i, i + 1});
                Fill(pts, idx, halo ? item.color.WithAlpha(item.color.a * 0.35f) : item.color, m);
            }
            break;
        }
        case Primitive::Image:
            DrawImage(item, m);
            break;
        case Primitive::Text:
            DrawText(item, m);
            break;
        }
    }
    // The last item may have left a clip set, which would cut the debug line and carry over into
    // the next frame.
    if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);

    if (!list.debugLine.empty()) {
        DrawItem line;
        line.kind = Primitive::Text;
        line.size = {list.canvas.x - 24, 40};
        line.toCanvas = Affine{1, 0, 0, 1, 12, 6};
        line.color = {1, 1, 1, 1};
        line.text = list.debugLine;
        line.textStyle.pixelSize = 26;
        line.textStyle.maxWidth = line.size.x;
        line.textStyle.boxHeight = line.size.y;
        line.textStyle.align = HAlign::Left;
        line.textStyle.wrap = false;
        line.textStyle.ellipsis = true;
        Fill({{0, 0}, {list.canvas.x, 0}, {list.canvas.x, 52}, {0, 52}}, {0, 1, 2, 0, 2, 3}, {0, 0, 0, 0.6f}, m);
        DrawText(line, m);
    }
    // Runs not drawn for a while give their textures back.
    if (runs_.size() > 4000)
        for (auto it = runs_.begin(); it != runs_.end();) {
            if (frame_ - it->second.lastUsed > 120) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = runs_.erase(it);
            } else {
                ++it;
            }
        }
    SDL_RenderPresent(renderer_);
}

OffscreenTarget::OffscreenTarget(int width, int height, Fonts* fonts)
{
    // The format has no alpha channel, so saved pictures are opaque.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface_) {
        Debug::LogError(std::string("render: cannot make a surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Debug::LogError(std::string("render: cannot make a renderer: ") + SDL_GetError());
        // Leaves raster_ null, which turns Draw into a no-op.
        return;
    }
    raster_ = std::make_unique<Rasteriser>(renderer_, fonts);
}

OffscreenTarget::~OffscreenTarget()
{
    // The order matters: the rasteriser destroys textures that belong to the renderer, and the
    // renderer draws into the surface.
    raster_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::Draw(const DisplayList& list)
{
    if (raster_) raster_->Draw(list, surface_->w, surface_->h);
}

bool OffscreenTarget::SavePng(const std::string& path, std::string* error) const
{
    if (!surface_) {
        if (error) *error = "no surface";
        return false;
    }
    return SaveSurfacePng(surface_, path, error);
}

bool SaveSurfacePng(SDL_Surface* surface, const std::string& path, std::string* error)
{
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        if (error) *error = std::string("cannot write ") + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace Platform::Render
