/*
 * Holds one injector pointer, null until set and never deleted here.
 */
#include "engine/core/InputInjection.h"

namespace gorge {
namespace {
InputInjector* currentInjector = nullptr;
}
void setInputInjector(InputInjector* injector) { currentInjector = injector; }
InputInjector* inputInjector() { return currentInjector; }
}  // namespace gorge
