/*
 * Counts frames to give a frame rate once per interval, and keeps average, minimum and maximum
 * while profiling is on. Both depend on Update being called once per frame.
 */
#include "devtools/dev/console/FPSProfiler.h"

#include <algorithm>
#include <sstream>

#include "platform/core/Debug.h"

namespace Devtools::Dev {

namespace {

std::string Format(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

FPSProfiler::FPSProfiler(float intervalDuration)
    : text_(Format(0)), intervalDuration_(intervalDuration), intervalRemainingTime_(intervalDuration) {}

void FPSProfiler::Update(float unscaledDeltaTime) {
    intervalRemainingTime_ -= unscaledDeltaTime;
    ++intervalframes_;
    if (intervalRemainingTime_ <= 0) {
        // 30 frames in an interval of 0.5 give 60; an interval of zero or less gives 0 instead of
        // a division by zero.
        fps_ = intervalDuration_ > 0 ? float(intervalframes_) / intervalDuration_ : 0;
        intervalframes_ = 0;
        intervalRemainingTime_ = intervalDuration_;
    }
    text_ = Format(fps_);
    if (!isProfilingStarted_) return;
    ++totalFrames_;
    // Running mean without a stored history: rates of 60 then 30 give 60, then 60 + (30 - 60) / 2
    // = 45.
    averageFPS_ += (fps_ - averageFPS_) / float(totalFrames_);
    maxFPS_ = std::max(maxFPS_, fps_);
    minFPS_ = std::min(minFPS_, fps_);
}

void FPSProfiler::StartProfiling() {
    totalFrames_ = 0;
    averageFPS_ = 0;
    maxFPS_ = 0;
    minFPS_ = std::numeric_limits<float>::max();
    isProfilingStarted_ = true;
}

void FPSProfiler::StopProfiling() {
    isProfilingStarted_ = false;
    Platform::Debug::Log("Average: " + Format(averageFPS_) + " | Min: " + Format(minFPS_) + " | Max: " + Format(maxFPS_));
}

}  // namespace Devtools::Dev
