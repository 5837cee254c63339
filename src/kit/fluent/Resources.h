#pragma once

namespace fluent {

// Registers the layer's icons and sheets (a static library's resources are
// not registered by themselves). Cheap after the first call.
void initResources();

}  // namespace fluent
