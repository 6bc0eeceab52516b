/*
 * Answers no, so GlRenderer tries to keep frames in a texture.
 */
#include "engine/render/PreservedCanvas.h"

namespace PreservedCanvas {
bool Kept() { return false; }
}  // namespace PreservedCanvas
