#pragma once
// Frames without a depth clear. Each frame draws into its own slice of the depth range, nearer
// than the slices of the frames before it, so whatever an earlier frame left in the depth buffer
// lies behind everything this frame draws and counts as cleared; the buffer is cleared only when
// the slices run out. A software rasteriser pays a full-screen memset for every clear; the price
// is depth precision (with two slices, half the steps each). A GPU clears for free (a tiled one
// would have to load the old depth instead), so there one slice: a clear every frame.

namespace gorge::render {

// Window depth, as for glDepthRange.
struct DepthRange {
    double nearEdge = 0;
    double farEdge = 1;
};

class DepthSlices {
public:
    explicit DepthSlices(int count = 1);
    int count() const { return count_; }
    // Starts a drawn frame: true when the depth buffer must be cleared before it.
    bool BeginFrame();
    // The slice of the frame begun last.
    DepthRange range() const { return RangeOf(current_, count_); }
    // The buffer's contents are unknown (a new target): the next frame clears.
    void Restart() { next_ = 0; }
    // Slice 0 (the frame after a clear) ends at the far plane, each next one just in front of the
    // one before.
    static DepthRange RangeOf(int slice, int count);

private:
    int count_;
    int next_ = 0;
    int current_ = 0;
};

}  // namespace gorge::render
