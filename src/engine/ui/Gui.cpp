// The immediate-mode GUI record, the screen size and text anchor names.
#include "engine/core/Runtime.h"
#include "engine/ui/ScreenState.h"
#include "platform/gui.h"

namespace gorge {

namespace {
// A function-local static is built on first use, so a call from another file's static initialiser
// still finds a constructed list.
std::vector<GuiDrawCall>& calls() {
    static std::vector<GuiDrawCall> list;
    return list;
}
int& screenW() { static int w = 0; return w; }
int& screenH() { static int h = 0; return h; }
}  // namespace

namespace Screen {
// A stored size of zero or less counts as not yet reported, and each axis falls back on its own.
int width() { return screenW() > 0 ? screenW() : runtimeOptions().width; }
int height() { return screenH() > 0 ? screenH() : runtimeOptions().height; }
}  // namespace Screen

namespace ui {
void setScreenSize(int width, int height) {
    screenW() = width;
    screenH() = height;
}
void clearGuiRecord() { calls().clear(); }
}  // namespace ui

// The table must keep the order of the TextAnchor enumerators, because the index is cast:
// "MiddleCenter" is 4. An unknown name gives UpperLeft.
TextAnchor TextAnchorFromName(const std::string& name) {
    static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i)
        if (name == names[i]) return static_cast<TextAnchor>(i);
    return TextAnchor::UpperLeft;
}

namespace GUI {
void Label(const Rect& rect, const std::string& text, const GUIStyle& style) {
    calls().push_back({GuiDrawCall::Kind::Label, rect, text, style});
}
void Box(const Rect& rect, const std::string& text, const GUIStyle& style) {
    calls().push_back({GuiDrawCall::Kind::Box, rect, text, style});
}
// This is the live list, so a later Label, Box or clear can invalidate iterators into it.
const std::vector<GuiDrawCall>& recorded() { return calls(); }
}  // namespace GUI

}  // namespace gorge
