#include "ui/windows/AmountArrows.h"

namespace zelvaret {

AmountArrows::AmountArrows(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setInvertedAppearance(true);  // the largest value at the top
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, &AmountArrows::reverseStep);
}

void AmountArrows::reverseStep(int action) {
    // The signal comes after the slider position has taken the step and
    // before the value follows it: the position may still be turned round.
    switch (action) {
        case SliderSingleStepAdd:
            setSliderPosition(value() - singleStep());
            break;
        case SliderSingleStepSub:
            setSliderPosition(value() + singleStep());
            break;
        case SliderPageStepAdd:
            setSliderPosition(value() - pageStep());
            break;
        case SliderPageStepSub:
            setSliderPosition(value() + pageStep());
            break;
        default:
            break;
    }
}

}  // namespace zelvaret
