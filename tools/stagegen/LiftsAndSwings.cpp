#include "LiftsAndSwings.h"

#include <cmath>
#include <string>

#include "StageDress.h"

namespace stagegen {

namespace {

// Dusk in a basalt gorge: a violet sky over a salmon horizon, dark red rock.
const Look kDusk{
    {0.24f, 0.2f, 0.46f},  {0.98f, 0.62f, 0.46f}, {0.5f, 0.36f, 0.38f}, {0.86f, 0.62f, 0.56f}, {0.62f, 0.52f, 0.56f},
    {1.0f, 0.76f, 0.56f},  45,
    300,                   {{{0.46f, 0.3f, 0.29f}, {0.39f, 0.25f, 0.26f}, {0.53f, 0.36f, 0.32f}, {0.34f, 0.22f, 0.24f}}},
    {0.3f, 0.22f, 0.22f},  {0.95f, 0.75f, 0.12f}};

const Rgb kSteel{0.3f, 0.32f, 0.36f};
const Rgb kHazard{0.96f, 0.76f, 0.1f};
const Rgb kHazardDark{0.08f, 0.08f, 0.09f};
const Rgb kLamp{1.0f, 0.55f, 0.12f};
const Rgb kTimber{0.42f, 0.27f, 0.15f};

constexpr float kRiverBed = -6.5f;      // top of the river bed, whatever height the road has climbed to
constexpr float kChasmWater = -2.6f;    // the surface of the water at the foot of the steps
constexpr float kLiftStroke = 5;        // the lift's move_length
constexpr float kLiftDip = 0.6f;        // the deck's top below the road at the bottom, above the upper road at the top
constexpr float kLiftDeck = 5;          // the lift prefab's deck is this square
constexpr float kRoadOverlap = 0.4f;    // level road pieces reach this far past their ends
constexpr float kPitLength = kLiftDeck + 0.4f + 2 * kRoadOverlap;
constexpr float kStep = kLiftStroke - 2 * kLiftDip;  // how much higher the road is past a lift
constexpr float kSeatDepth = 4;         // the swing's seat along the road
constexpr float kSeatWidth = 5;         // and across it, the way it swings
constexpr float kSwingGap = kSeatDepth + 0.3f + 2 * kRoadOverlap;
// A seat swinging on radius r reaches sin(1) r to either side at the height of its pivot and hangs
// (1 - cos 1) r below it at the bottom of its swing.
constexpr float kSwingReach = 0.8415f;
constexpr float kSwingSag = 0.4597f;

const char* kCameras[] = {"/CameraRig/Main Camera", "/CameraRig/ChaseCamera"};

// Rock under a piece of road that has no gorge walls beside it, down to the river bed.
void plinth(Layout& l, float along, float length) {
    float top = l.cursor().position[1] - kRoadDepth;
    Vec3 c = l.cursor().at(along + length / 2, 0);
    c[1] = (top + kRiverBed) / 2;
    l.objects.push_back(shape("plinth_" + std::to_string(l.objects.size()), "Box", c, {0, l.cursor().heading, 0},
                              {kRoadWidth + 2 * kShoulder, top - kRiverBed + 0.2f, length + 0.4f}, kDusk.rocks[3], true, 0.05f));
}

// Yellow and black stripes across the road at an edge `along` metres ahead: the road stops here.
void hazardEdge(Layout& l, float along) {
    Json edge = object("hazard_edge_" + std::to_string(l.objects.size()), l.cursor().at(along, 0, 0.01f), {0, l.cursor().heading, 0});
    Json stripes = Json::array();
    for (int i = 0; i < 10; ++i) {
        float x = -kRoadWidth / 2 + (static_cast<float>(i) + 0.5f) * kRoadWidth / 10;
        stripes.push_back(shape("stripe", "Box", {x, 0, 0}, {0, 40, 0}, {0.5f, 0.02f, 1.1f}, i % 2 ? kHazardDark : kHazard, false, 0.3f));
    }
    edge["children"] = stripes;
    l.objects.push_back(edge);
}

// Four steel columns round the lift's shaft with beams across their tops and a lamp on each.
Json liftFrame(const std::string& name, Vec3 centre, float heading, float topOfDeck) {
    Json frame = object(name + "_frame", {centre[0], 0, centre[2]}, {0, heading, 0});
    Json parts = Json::array();
    float height = topOfDeck + 3.2f - kRiverBed;
    for (int sx = -1; sx <= 1; sx += 2) {
        for (int sz = -1; sz <= 1; sz += 2) {
            Vec3 at{static_cast<float>(sx) * 2.95f, kRiverBed + height / 2, static_cast<float>(sz) * 2.9f};
            parts.push_back(shape("column", "Box", at, {0, 0, 0}, {0.3f, height, 0.3f}, kHazard, true, 0.4f));
            parts.push_back(shape("lamp", "Sphere", {at[0], kRiverBed + height + 0.2f, at[2]}, {0, 0, 0}, {0.35f, 0.35f, 0.35f},
                                  kLamp, false, 0.9f));
        }
        parts.push_back(shape("beam", "Box", {0, kRiverBed + height - 0.15f, static_cast<float>(sx) * 2.9f}, {0, 0, 0},
                              {6.2f, 0.3f, 0.3f}, kSteel, false, 0.4f));
        parts.push_back(shape("rail", "Box", {static_cast<float>(sx) * 2.95f, kRiverBed + height - 0.15f, 0}, {0, 0, 0},
                              {0.3f, 0.3f, 5.5f}, kSteel, false, 0.4f));
    }
    frame["children"] = parts;
    return frame;
}

// A lift up to the next step of the gorge: a short run-up, a stand at the edge of the shaft until the
// lift comes down, the lift itself (ride on, stop, ride off at the top), and the higher road's face.
void lift(Layout& l, int index, float entryCue, float exitCue) {
    const std::string name = "lift_" + std::to_string(index);
    l.marker(14);
    l.road(9.5f, 0);
    Vec3 bottom = l.cursor().at(2.5f + kPitLength / 2, 0, -kLiftDip - 0.2f);
    Vec3 top = bottom;
    top[1] += kLiftStroke;
    // Stand back from the edge and go as the lift comes down: it reaches the road as the bike does.
    l.waitMarker(18, name, bottom, entryCue, 14);
    l.road(2.5f, 0);
    hazardEdge(l, kRoadOverlap - 0.6f);
    const float heading = l.cursor().heading;
    Json lift = prefab("level/lift", name, bottom, {0, heading, 0});
    lift["overrides"] = {{"UpDownMove.move_length", kLiftStroke}, {"MovingObject.MSCamera", kCameras[0]},
                         {"MovingObject.DamperCamera", kCameras[1]}};
    l.objects.push_back(lift);
    l.objects.push_back(liftFrame(name, bottom, heading, top[1] + 0.2f));
    Json water = prefab("water", name + "_water", {bottom[0], kChasmWater - 1.5f, bottom[2]}, {0, heading, 0});
    water["scale"] = vec({kRoadWidth + 12, 3, kPitLength + 1});
    l.objects.push_back(water);
    // On the deck: stop just past its middle, and ride off as it tops out above the higher road.
    Vec3 pitStart = l.cursor().position;
    l.cursor().position = l.cursor().at(kPitLength / 2 + 1.2f, 0);
    l.waitMarker(14, name, top, exitCue, 14);
    l.cursor().position = pitStart;
    l.pit(kPitLength);
    l.cursor().position[1] += kStep;
    // The face of the step the lift climbs, from the river bed up to the higher road.
    Vec3 face = l.cursor().at(2, 0);
    face[1] = (l.cursor().position[1] - kRoadDepth + kRiverBed) / 2;
    l.objects.push_back(shape(name + "_face", "Box", face, {0, heading, 0},
                              {kRoadWidth + 2 * kShoulder, l.cursor().position[1] - kRoadDepth - kRiverBed + 0.2f, 4},
                              kDusk.rocks[1], true, 0.05f));
    hazardEdge(l, 0.6f - kRoadOverlap);
}

// The seat of a swing across a chasm: it hangs from `pivot` and comes level with the road only at the
// bottom of its swing. Timber towers stand clear of the swing on both sides.
Json swingFrame(const std::string& name, Vec3 pivot, float heading, float radius, float speed) {
    Json swing = object(name, pivot, {0, heading, 0});
    Json parts = Json::array();
    float reach = kSwingReach * radius + kSeatWidth / 2 + 0.8f;  // the seat's far edge at the end of its swing
    float height = pivot[1] - kRiverBed + 0.8f;
    for (int side = -1; side <= 1; side += 2) {
        float x = static_cast<float>(side) * reach;
        parts.push_back(shape("tower", "Box", {x, kRiverBed - pivot[1] + height / 2, 0}, {0, 0, 0}, {0.8f, height, 0.8f}, kTimber,
                              false, 0.2f));
        parts.push_back(shape("lamp", "Sphere", {x, 1.0f, 0}, {0, 0, 0}, {0.4f, 0.4f, 0.4f}, kLamp, false, 0.9f));
    }
    parts.push_back(shape("beam", "Box", {0, 0.2f, 0}, {0, 0, 0}, {2 * reach + 0.8f, 0.5f, 0.5f}, kTimber, false, 0.2f));
    parts.push_back(shape("hub", "Cylinder", {0, 0, 0}, {0, 0, 90}, {0.5f, 0.3f, 0.5f}, kSteel, false, 0.5f));

    Json seat = object("seat", {kSwingReach * radius, 0, 0});
    seat["layer"] = 10;
    seat["components"] = Json::array({{{"type", "BoxCollider"}, {"size", Json::array({kSeatWidth, 0.3f, kSeatDepth})}},
                                      {{"type", "JinjaMove"},
                                       {"speed", tidy(speed)},
                                       {"radius", tidy(radius)},
                                       {"moving_terrain_layermask", 1024},
                                       {"MSCamera", kCameras[0]},
                                       {"DamperCamera", kCameras[1]}}});
    Json seatParts = Json::array();
    seatParts.push_back(shape("deck", "Box", {0, 0, 0}, {0, 0, 0}, {kSeatWidth, 0.3f, kSeatDepth}, kTimber, false, 0.2f));
    for (int i = 0; i < 5; ++i) {
        float z = -1.6f + 0.8f * static_cast<float>(i);
        seatParts.push_back(shape("plank", "Box", {0, 0.16f, z}, {0, 0, 0}, {kSeatWidth - 0.1f, 0.04f, 0.7f},
                                  i % 2 ? Rgb{0.6f, 0.4f, 0.22f} : Rgb{0.55f, 0.37f, 0.2f}, false, 0.2f));
    }
    // Rods from the seat's sides up to the hub, as long as they are at the bottom of the swing.
    float rod = kSwingSag * radius;
    for (int side = -1; side <= 1; side += 2) {
        float x = static_cast<float>(side) * (kSeatWidth / 2 - 0.1f);
        float tilt = std::atan2(x, rod) / kDeg;
        float length = std::hypot(x, rod);
        seatParts.push_back(shape("rod", "Cylinder", {x / 2, rod / 2, 0}, {0, 0, tilt}, {0.08f, length / 2, 0.08f}, kSteel, false, 0.6f));
        seatParts.push_back(shape("edge", "Box", {x, 0.2f, 0}, {0, 0, 0}, {0.12f, 0.12f, kSeatDepth}, kHazard, false, 0.3f));
    }
    seat["children"] = seatParts;
    Json pivotObject = object("pivot", {0, 0, 0});
    pivotObject["children"] = Json::array({seat});
    parts.push_back(pivotObject);
    swing["children"] = parts;
    return swing;
}

// A chasm the road crosses on a swinging seat: an open run-up with no walls, a stand until the seat
// swings in, then across while it is level with the road.
void swing(Layout& l, int index, float radius, float speed, float cue) {
    const std::string name = "swing_" + std::to_string(index);
    plinth(l, 0, 8);
    l.road(4, 0, false, false);
    Vec3 bottom = l.cursor().at(4 + kSwingGap / 2, 0, -0.15f);
    l.waitMarker(20, name + "/pivot/seat", bottom, cue, 24);
    l.road(4, 0, false, false);
    hazardEdge(l, kRoadOverlap - 0.6f);
    Vec3 pivot = bottom;
    pivot[1] += kSwingSag * radius;
    l.objects.push_back(swingFrame(name, pivot, l.cursor().heading, radius, speed));
    Json water = prefab("water", name + "_water", {bottom[0], kChasmWater - 1.5f, bottom[2]}, {0, l.cursor().heading, 0});
    water["scale"] = vec({60, 3, kSwingGap + 20});
    l.objects.push_back(water);
    l.cursor().position = l.cursor().at(kSwingGap, 0);
    hazardEdge(l, 0.6f - kRoadOverlap);
    plinth(l, 0, 8);
    l.road(8, 0, false, false);
}

}  // namespace

Json liftsAndSwingsScene() {
    Layout l;
    stageParts(l, "STAGE 11  LIFTS AND SWINGS");
    l.wallHeights(10, 20);

    l.cursor().position = {0, 0, -6};
    l.marker(40);
    l.pennants(9, 4.4f);
    l.flagPole(3, -5.6f, 1);
    l.flagPole(3, 5.6f, 1);
    l.grassAlong(30, 2);
    l.road(30, 0);
    lift(l, 0, 1.3f, 1.2f);
    l.wallHeights(14, 24);
    l.marker(30);
    l.flagPole(4, 5.6f, 0);
    l.road(20, 0);
    swing(l, 0, 8, 0.3f, 3.6f);
    l.marker(30);
    l.grassAlong(24, 2);
    boulders(l, 12, -4.6f, kDusk, 40);
    l.road(24, 0);
    lift(l, 1, 1.3f, 1.2f);
    l.wallHeights(18, 30);
    l.marker(30);
    // A block shuttles to and fro along the left verge: keep to the middle of the road.
    l.objects.push_back(prefab("level/shuttle_block", "shuttle_block", l.cursor().at(9, -3.3f, 1), {0, l.cursor().heading, 0}));
    l.road(16, 0);
    swing(l, 1, 8, 0.33f, 4.2f);
    l.marker(30);
    l.flagPole(4, -5.6f, 2);
    l.road(20, 0);
    l.pennants(4, 4.8f);
    l.marker(30);
    return dressed(finish(l, 12, 24), kDusk, 50);
}

}  // namespace stagegen
