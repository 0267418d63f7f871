#pragma once
// Developer builds only: the frame-rate readout (updated once per interval) and the
// profiler's statistics (sampled every frame while profiling).
#include <limits>
#include <string>

namespace Devtools::Dev {

class FPSProfiler {
public:
    explicit FPSProfiler(float intervalDuration = 0.5f);
    // One frame of unscaled duration dt.
    void Update(float unscaledDeltaTime);
    void StartProfiling();
    void StopProfiling();

    const std::string& Text() const { return text_; }
    float Fps() const { return fps_; }
    float AverageFps() const { return averageFPS_; }
    float MinFps() const { return minFPS_; }
    float MaxFps() const { return maxFPS_; }
    int TotalFrames() const { return totalFrames_; }
    bool IsProfiling() const { return isProfilingStarted_; }

private:
    std::string text_;
    float intervalDuration_;
    int totalFrames_ = 0;
    int intervalframes_ = 0;
    float intervalRemainingTime_;
    bool isProfilingStarted_ = false;
    float averageFPS_ = 0, maxFPS_ = 0, minFPS_ = std::numeric_limits<float>::max(), fps_ = 0;
};

}  // namespace Devtools::Dev
