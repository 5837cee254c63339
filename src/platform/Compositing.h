#pragma once
// Whether the window system blends translucent top-level windows with what
// lies below them. On X11 that takes a running compositing manager; without
// one the transparent parts of such a window show black. Wayland always
// blends, and so does every other platform we run on.
namespace platform {

// Asked of the window system at each call: a compositing manager can start
// or stop at any time. Cheap enough to ask whenever a window is shown.
bool translucentWindowsComposited();

}  // namespace platform
