/*
 * Registers the marker's settings under their field names; the component only holds data and has
 * no callbacks of its own.
 */
#include "stage/RouteMarker.h"

#include "platform/reflect.h"

namespace gorge {

GORGE_COMPONENT(RouteMarker) {
    t.Field("speed", &RouteMarker::speed);
    t.Field("action", &RouteMarker::action);
    t.Field("waitSeconds", &RouteMarker::waitSeconds);
    t.Field("waitFor", &RouteMarker::waitFor);
    t.Field("cue", &RouteMarker::cue);
    t.Field("cueDistance", &RouteMarker::cueDistance);
}

}  // namespace gorge
