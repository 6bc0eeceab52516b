/*
 * Asks the page's WebGL context whether it preserves its drawing buffer; without a context the
 * answer is no.
 */
#include <emscripten.h>

#include "engine/render/PreservedCanvas.h"

// clang-format off
EM_JS(int, aq_canvas_preserved, (), {
  const attributes = typeof GLctx !== 'undefined' && GLctx ? GLctx.getContextAttributes() : null;
  return attributes && attributes.preserveDrawingBuffer ? 1 : 0;
});
// clang-format on

namespace PreservedCanvas {
bool Kept() { return aq_canvas_preserved() != 0; }
}  // namespace PreservedCanvas
