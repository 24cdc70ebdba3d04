/*
 * Gives a gorge stage its own look in two steps. While the road is being laid, jumpBoard and
 * boulders add roadside props at a spot measured from the layout's cursor, so the moment they are
 * called decides where they land. Once the scene is finished, dressed sets its sky, fog and par
 * time and picks the parts to recolour by object name, so a scenery object that is renamed keeps
 * its old colour without any error.
 */
#include "StageDress.h"

#include <string>

namespace stagegen {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void recolour(Json& o, Rgb c) {
    for (Json& comp : o["components"])
        if (comp["type"] == "MeshRenderer") comp["color"] = colour(c);
}

}  // namespace

Json dressed(Json scene, const Look& look, float par) {
    Json& render = scene["settings"]["render"];
    render["ambientLight"] = colour(look.ambient);
    render["skyTop"] = colour(look.skyTop);
    render["skyHorizon"] = colour(look.skyHorizon);
    render["skyBottom"] = colour(look.skyBottom);
    render["fogColor"] = colour(look.fog);
    render["fogStart"] = tidy(look.fogStart);
    render["fogEnd"] = tidy(look.fogEnd);
    scene["settings"]["stage"] = {{"par", tidy(par)}};
    int n = 0;
    for (Json& o : scene["objects"]) {
        const std::string name = o.value("name", "");
        // The counter advances only on a match, so the four rock colours take turns in scene order
        // and the fifth rock gets the first colour again. Boulders match none of these names and
        // keep the colour they were made with.
        if (startsWith(name, "wall_") || startsWith(name, "mesa_") || name == "far_bank" || name == "end_rocks")
            recolour(o, look.rocks[static_cast<size_t>(n++) % look.rocks.size()]);
        else if (name == "river_bed")
            recolour(o, look.riverBed);
        else if (name == "Sun")
            o["components"][0]["color"] = colour(look.sunColour);
    }
    return scene;
}

void jumpBoard(Layout& l, float along, float across, const Look& look) {
    static int count = 0;
    Json board = object("jump_board_" + std::to_string(count++), l.cursor().at(along, across), {0, l.cursor().heading, 0});
    Json parts = Json::array();
    for (int side = -1; side <= 1; side += 2)
        parts.push_back(shape("post", "Cylinder", {0, 0.7f, static_cast<float>(side) * 0.7f}, {0, 0, 0}, {0.08f, 0.7f, 0.08f},
                              {0.3f, 0.3f, 0.32f}, false));
    parts.push_back(shape("face", "Box", {0, 1.6f, 0}, {0, 0, 0}, {0.06f, 0.7f, 1.8f}, look.boards, false, 0.4f));
    // Chevrons pointing down the road, facing the rider.
    for (int i = 0; i < 3; ++i) {
        float z = -0.5f + 0.5f * static_cast<float>(i);
        // Two bars, 0.14 below and above the middle of the face and tilted 40 degrees opposite
        // ways, make one chevron.
        for (int arm = -1; arm <= 1; arm += 2)
            parts.push_back(shape("chevron", "Box", {across > 0 ? -0.04f : 0.04f, 1.6f + 0.14f * static_cast<float>(arm), z},
                                  {static_cast<float>(arm) * 40, 0, 0}, {0.02f, 0.34f, 0.09f}, {0.08f, 0.08f, 0.1f}, false));
    }
    board["children"] = parts;
    l.objects.push_back(board);
}

// The seed drives the random draws and is also part of the names, so two calls in one scene need
// different seeds to keep their names apart.
void boulders(Layout& l, float along, float across, const Look& look, unsigned seed) {
    Rng rng(seed);
    for (int i = 0; i < 3; ++i) {
        float s = rng.range(0.35f, 0.8f);
        Vec3 at = l.cursor().at(along + rng.range(-2, 2), across + rng.range(-0.3f, 0.3f), s * 0.4f);
        l.objects.push_back(shape("boulder_" + std::to_string(seed) + "_" + std::to_string(i), "Sphere", at,
                                  {rng.range(0, 40), rng.range(0, 360), 0}, {s * 1.3f, s, s * 1.1f},
                                  look.rocks[static_cast<size_t>(i) % look.rocks.size()], false, 0.05f));
    }
}

}  // namespace stagegen
