// Pictures on meshes and on the canvas: the right way up, and only the part a raw image asks for.
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "e2e/DemoWindow.h"
#include "platform/render.h"
#include "platform/resources.h"
#include "platform/ui.h"

namespace gorge {
namespace {

namespace fs = std::filesystem;

using Rgb = std::array<int, 3>;

// Which block colour a pixel shows; filtering blurs the edges between blocks, not their middles.
std::string block(Rgb c) {
    const std::pair<const char*, Rgb> blocks[] = {
        {"red", {255, 0, 0}}, {"green", {0, 255, 0}}, {"blue", {0, 0, 255}}, {"white", {255, 255, 255}}};
    for (const auto& [name, t] : blocks)
        if (std::abs(c[0] - t[0]) < 40 && std::abs(c[1] - t[1]) < 40 && std::abs(c[2] - t[2]) < 40) return name;
    return "other (" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

class Pictures : public test::DemoWindow {
protected:
    Pictures()
        // A folder per process: the test runner runs these tests side by side.
        : DemoWindow(320, 240), dir_(fs::path(::testing::TempDir()) / ("gorge_textures_" + std::to_string(getpid()))),
          oldGenerated_(Resources::generatedDir()) {
        // A 4 x 4 picture of 2 x 2 blocks, top red and green, bottom blue and white (blocks rather
        // than single texels, so that filtering inside a block shows its own colour), where
        // Resources finds it.
        fs::create_directories(dir_ / "textures");
        const unsigned char blocks[2][2][3] = {{{255, 0, 0}, {0, 255, 0}}, {{0, 0, 255}, {255, 255, 255}}};
        unsigned char px[4 * 4 * 4];
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                unsigned char* p = &px[(y * 4 + x) * 4];
                std::copy_n(blocks[y / 2][x / 2], 3, p);
                p[3] = 255;
            }
        stbi_write_png((dir_ / "textures/quad.png").c_str(), 4, 4, 4, px, 16);
        Resources::setGeneratedDir(dir_.string());
    }
    ~Pictures() override {
        Resources::setGeneratedDir(oldGenerated_);
        fs::remove_all(dir_);
    }
    void SetUp() override {
        DemoWindow::SetUp();
        canvas = &GameObject::Find("Canvas")->transform();
    }
    // A 100 x 100 canvas rectangle with its top left corner `x` units from the canvas's left edge, below the demo's GUI label.
    GameObject& onCanvas(const std::string& name, float x) {
        GameObject& go = GameObject::Create(name);
        go.transform().setParent(canvas, false);
        auto& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 1};
        rt.anchoredPosition = {x, -300};
        rt.sizeDelta = {100, 100};
        return go;
    }
    // The block shown at a fraction of a screen rectangle, in the last frame.
    std::string at(const std::vector<unsigned char>& px, const Rect& r, float fx, float fy) {
        int x = static_cast<int>(r.x + r.width * fx), y = static_cast<int>(r.y + r.height * fy);
        const unsigned char* c = &px[(static_cast<size_t>(y) * 320 + x) * 4];
        return block({c[0], c[1], c[2]});
    }

    // Writes an RGB picture where Resources finds it as "textures/<name>".
    void writePicture(const std::string& name, int w, int h, const std::vector<unsigned char>& rgb) {
        stbi_write_png((dir_ / "textures" / name).c_str(), w, h, 3, rgb.data(), w * 3);
    }

    Transform* canvas = nullptr;

private:
    fs::path dir_;
    std::string oldGenerated_;
};

TEST_F(Pictures, ImagesShowThePictureTheRightWayUpAndRawImagesTheirPart) {
    onCanvas("Image", 20).AddComponent<Image>().sprite = AssetPath{"textures/quad.png"};
    onCanvas("Raw", 140).AddComponent<RawImage>().texture = AssetPath{"textures/quad.png"};
    auto& part = onCanvas("Part", 260).AddComponent<RawImage>();
    part.texture = AssetPath{"textures/quad.png"};
    part.uvRect = {0.5f, 0, 0.5f, 0.5f};  // uv from the lower left: the white block
    frames(1);
    int w = 0, h = 0;
    std::vector<unsigned char> px = renderer->readPixels(w, h);
    ASSERT_EQ(w, 320);
    for (const char* name : {"Image", "Raw"}) {
        Rect r = GameObject::Find(std::string("Canvas/") + name)->GetComponent<RectTransform>()->screenRect();
        EXPECT_EQ(at(px, r, 0.25f, 0.25f), "red") << name;
        EXPECT_EQ(at(px, r, 0.75f, 0.25f), "green") << name;
        EXPECT_EQ(at(px, r, 0.25f, 0.75f), "blue") << name;
        EXPECT_EQ(at(px, r, 0.75f, 0.75f), "white") << name;
    }
    // Its middle; towards its edges filtering reaches the neighbouring blocks.
    Rect r = GameObject::Find("Canvas/Part")->GetComponent<RectTransform>()->screenRect();
    EXPECT_EQ(at(px, r, 0.5f, 0.5f), "white");
}

TEST_F(Pictures, ABoxFaceShowsItsPictureTheRightWayUp) {
    // An unlit box right in front of the camera.
    Ref<Camera> cam = Camera::main();
    GameObject& box = GameObject::Create("Textured");
    box.transform().setPosition(cam->transform().position() + cam->transform().forward() * 3);
    box.transform().setRotation(cam->transform().rotation());
    box.AddComponent<MeshFilter>();
    auto& mr = box.AddComponent<MeshRenderer>();
    mr.texture = AssetPath{"textures/quad.png"};
    mr.unlit = true;
    frames(1);
    int w = 0, h = 0;
    std::vector<unsigned char> px = renderer->readPixels(w, h);
    // The face towards the camera, on the screen: each quarter of it shows one block.
    Vector3 faceCentre = box.transform().position() - cam->transform().forward() * 0.5f;
    Vector3 topLeft = cam->WorldToScreenPoint(faceCentre - cam->transform().right() * 0.5f + cam->transform().up() * 0.5f);
    Vector3 bottomRight = cam->WorldToScreenPoint(faceCentre + cam->transform().right() * 0.5f - cam->transform().up() * 0.5f);
    Rect face{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    EXPECT_EQ(at(px, face, 0.25f, 0.25f), "red");
    EXPECT_EQ(at(px, face, 0.75f, 0.25f), "green");
    EXPECT_EQ(at(px, face, 0.25f, 0.75f), "blue");
    EXPECT_EQ(at(px, face, 0.75f, 0.75f), "white");
}

// A UI picture is kept at the size it is shown (halved while it stays as large); shown larger
// later, it is read again at the finer size instead of being stretched from the coarse copy.
TEST_F(Pictures, APictureShownLargerIsReadAgainAtTheFinerSize) {
    // 64 x 64, black and white squares of 2 x 2 texels: halved twice, a flat grey.
    std::vector<unsigned char> rgb(64 * 64 * 3);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) std::fill_n(&rgb[(y * 64 + x) * 3], 3, ((x / 2 + y / 2) % 2) ? 255 : 0);
    writePicture("fine.png", 64, 64, rgb);
    GameObject& go = onCanvas("Fine", 20);
    go.AddComponent<Image>().sprite = AssetPath{"textures/fine.png"};
    Ref<RectTransform> rt = go.GetComponent<RectTransform>();
    // The brightest and darkest red along the picture's middle row.
    auto contrast = [&] {
        int w = 0, h = 0;
        std::vector<unsigned char> px = renderer->readPixels(w, h);
        Rect r = rt->screenRect();
        int lo = 255, hi = 0, y = static_cast<int>(r.y + r.height / 2);
        for (int x = static_cast<int>(r.x) + 1; x < static_cast<int>(r.x + r.width) - 1; ++x) {
            int v = px[(static_cast<size_t>(y) * w + x) * 4];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return hi - lo;
    };
    rt->sizeDelta = {16, 16};
    frames(1);
    EXPECT_LT(contrast(), 60) << "shown at a quarter of its size, kept as a quarter: grey";
    rt->sizeDelta = {64, 64};
    frames(1);
    EXPECT_GT(contrast(), 150) << "shown at its size, the squares are back";
}

}  // namespace
}  // namespace gorge
