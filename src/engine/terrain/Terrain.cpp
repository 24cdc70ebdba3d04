/*
 * Passes height-map edits on to physics and rendering. Awake makes flat data unless some was set
 * before it, and later edits go out from the next fixed or late update.
 */
#include "engine/terrain/TerrainSync.h"
#include "platform/terrain.h"

namespace gorge {

void Terrain::Awake() {
    if (data_) return;
    auto data = std::make_shared<TerrainData>();
    data->setHeightmapResolution(heightmapResolution);
    data->setSize(size);
    setTerrainData(std::move(data));
}

void Terrain::FixedUpdate() { Flush(); }
void Terrain::LateUpdate() { Flush(); }

void Terrain::setTerrainData(std::shared_ptr<TerrainData> data) {
    data_ = std::move(data);
    Flush();
}

void Terrain::Flush() {
    // The version catches edits to the same data; the pointer catches swapped data whose version
    // happens to match.
    if (!data_ || (data_.get() == appliedData_ && data_->version() == appliedVersion_)) return;
    terrain::SyncCollider(*this, *data_);
    terrain::SyncMesh(*this, *data_);
    appliedData_ = data_.get();
    appliedVersion_ = data_->version();
}

float Terrain::SampleHeight(Vector3 worldPoint) const {
    // Ground 3 above an object at y 10 gives 13.
    return transform().position().y + terrain::SampleColliderHeight(*this, worldPoint);
}

GORGE_COMPONENT(Terrain) {
    t.Field("heightmapResolution", &Terrain::heightmapResolution);
    t.Field("size", &Terrain::size);
    t.Field("color", &Terrain::color);
    t.Field("texture", &Terrain::texture);
    t.Field("tiling", &Terrain::tiling);
}

}  // namespace gorge
