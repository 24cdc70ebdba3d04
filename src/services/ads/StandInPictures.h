#pragma once
// Pictures the ad stand-ins draw instead of a network's creatives: plain generated shapes, so
// that nobody mistakes them for a real ad.

#include <memory>

#include "platform/texture.h"

namespace gorge::ads {

// A rounded square in the network's colour with a white play mark.
std::shared_ptr<Texture2D> standInIcon(int seed);
// The small blue corner badge that stands for the AdChoices logo.
std::shared_ptr<Texture2D> standInAdChoicesLogo();
// A wide picture with diagonal stripes: the main image of a native ad, or a video frame.
std::shared_ptr<Texture2D> standInPicture(int seed, int width, int height);

}  // namespace gorge::ads
