#pragma once
// Easing curves: map the linear progress t in [0, 1] to the eased progress.
namespace Platform::Ui {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InBack, OutBack, InOutBack,
                  InSine, OutSine, InOutSine, OutCirc, OutQuart, InOutQuart, InOutQuint };

double Evaluate(Ease ease, double t);

}  // namespace Platform::Ui
