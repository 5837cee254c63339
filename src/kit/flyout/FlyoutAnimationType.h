#pragma once

namespace flyout {

// How a flyout comes into view; each value names one kind of animation
// manager. The numbers are part of the interface (error texts show them).
enum class FlyoutAnimationType : int {
    PULL_UP = 0,
    DROP_DOWN = 1,
    SLIDE_LEFT = 2,
    SLIDE_RIGHT = 3,
    FADE_IN = 4,
    NONE = 5,
};

}  // namespace flyout
