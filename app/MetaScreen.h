#pragma once
// What `pardavel meta` draws: the scene that is loaded (the intro, sign-up, splash, the main
// page with its popups, the waiting page, the match screen) in one window kept for the whole
// run, and with --shots a PNG after each scene, page or popup change, named by step and
// screen. Input in the window goes into the same widget trees a command's click takes.
#include <functional>
#include <memory>
#include <string>

namespace Platform::Ui {
class Widget;
}

namespace App {

class MetaScreen {
public:
    struct Options {
        bool window = false;
        int width = 540, height = 960;
        std::string shotsDir;
    };
    // nullptr and the reason when it cannot draw (no renderer in this build, no display, no
    // fonts, a folder that cannot be made). `matchRoot` gives the match screen's root, if any.
    static std::unique_ptr<MetaScreen> Open(const Options& options, std::function<Platform::Ui::Widget*()> matchRoot,
                                            std::string* error);
    ~MetaScreen();
    MetaScreen(const MetaScreen&) = delete;
    MetaScreen& operator=(const MetaScreen&) = delete;

    // Input since the last frame; false once the window was closed.
    bool HandleEvents();
    // Draws the frame as the trees stand; `signature` names the scene, page and popups, and a
    // change of it writes the next picture with --shots.
    void Frame(const std::string& signature);

    // Reported after a click in the window reached a button (its path).
    std::function<void(const std::string& path)> onClick;
    // Reported after each picture (its path), or a failure (empty path, the reason).
    std::function<void(const std::string& path, const std::string& error)> onShot;
    // Where the widget at this path is drawn, in the window's (or the pictures') pixels: the
    // centre of its box, when a click there reaches it. Empty with the reason otherwise.
    bool Where(const std::string& path, int& x, int& y, std::string* why) const;
    // The X11 window id, 0 without a window.
    unsigned long NativeId() const;

    struct Impl;

private:
    explicit MetaScreen(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// A picture's file name: the step (three digits), then the screen's signature with every
// character outside [A-Za-z0-9_] turned into '-'.
std::string MetaShotName(int step, const std::string& signature);

}  // namespace App
