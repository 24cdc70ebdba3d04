#pragma once
// Rectangles of UI objects: canvas units (y up) and screen pixels (y down), shared by the
// RectTransform, the graphics' hit tests, the event system and the draw list.

#include <functional>

#include "platform/ui.h"

namespace gorge::ui {

// The rectangle an object occupies in canvas units: its RectTransform's, else its parent's.
Rect canvasRectOf(const GameObject& go);
// Screen pixels per canvas unit for the canvas above `go` (1 when there is none).
float scaleOf(const GameObject& go);
// Canvas units (y up) to screen pixels (y down) for an object under a canvas.
Rect toScreen(const Rect& canvasRect, float scale);
Rect screenRectOf(const GameObject& go);

// Every enabled Graphic on active objects under enabled canvases, in drawing order (canvases by
// sortingOrder, then depth first through the hierarchy): the last one is on top.
void forEachGraphic(const std::function<void(Graphic&)>& visit);

}  // namespace gorge::ui
