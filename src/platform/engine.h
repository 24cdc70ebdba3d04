#pragma once
// Everything game code may use of the engine core. Services (physics, rendering, audio, ...) have
// their own headers beside this one.

#include "platform/curve.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
