#pragma once
// The menu's generated pictures: the lock overlay of a locked tile, one tile picture per stage (until
// a stage's own snapshot replaces it), the menu backdrop and the two house-ad pictures that the
// development server serves.

#include "Picture.h"

namespace texgen {

// A locked tile's overlay: the tile darkened, with a padlock in its middle.
Picture lockOverlay();
// Stage n (1..13): a little landscape in that stage's colours with its number painted on it.
Picture stageTile(int n);
Picture menuBackdrop();
// The house ad for Korean devices (warm) or every other language (cool).
Picture houseAd(bool korean);

}  // namespace texgen
