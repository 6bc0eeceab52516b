#pragma once
// Whether the GL being drawn with keeps its pixels from one present to the
// next: in the browser, a canvas whose WebGL context was made with
// preserveDrawingBuffer (the page asks for it); never on the desktop, where a
// GL back buffer holds nothing certain after a swap.
namespace PreservedCanvas {
bool Kept();
}
