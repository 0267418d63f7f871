/*
 * Turns a surface or a PNG file into the same grid of 24-bit colours, so a drawn frame and a
 * written picture can be compared number by number. ReadPng loads the file and hands it to Read. A
 * failure in either gives an empty grid of size zero, not an error, so callers check the size
 * before they use At.
 */
#pragma once
// Pixels of drawn frames and PNG files, and a scratch folder, for the render tests.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace RenderTest {

// Rows run top to bottom without padding: pixel (2, 1) of a picture 360 wide is rgb[362]. At does
// not check its arguments.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const { return rgb[size_t(y) * w + x]; }
};

inline Pixels Read(SDL_Surface* surface)
{
    Pixels p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    if (!s) return p;
    p.w = s->w, p.h = s->h;
    for (int y = 0; y < s->h; ++y) {
        // Rows are found by pitch, in bytes, because a surface may pad them beyond w pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        // The top byte carries no colour; masking it keeps it out of comparisons.
        for (int x = 0; x < s->w; ++x) p.rgb.push_back(row[x] & 0xFFFFFF);
    }
    SDL_FreeSurface(s);
    return p;
}

inline Pixels ReadPng(const std::filesystem::path& path)
{
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return {};
    Pixels p = Read(s);
    SDL_FreeSurface(s);
    return p;
}

// Deletes what an earlier run left under this name, so two tests must not share one.
inline std::filesystem::path TempDir(const std::string& name)
{
    std::filesystem::path dir = std::filesystem::path(PARDAVEL_BINARY_DIR) / "test-render" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace RenderTest
