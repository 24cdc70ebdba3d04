// Physics cost on a stage-sized world: a two-wheel vehicle driving over a 257 x 257 heightfield
// with 200 static and 50 dynamic boxes. Measures the physics step on its own, a whole engine frame
// of exactly one step (which also mixes the headless audio device), and ray casts per second.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/engine.h"
#include "platform/physics.h"

using namespace gorge;

namespace {

constexpr int kResolution = 257;
constexpr float kSize = 512, kHeight = 30;

struct BenchWorld {
    Engine engine;
    GameObject* bike = nullptr;

    BenchWorld() {
        Log::setQuiet(true);
        installModules(engine, RuntimeOptions{});
        engine.loadSceneFromText("bench", R"({"objects": []})");
        float dt = Time::fixedDeltaTime();

        GameObject& terrain = GameObject::Create("terrain");
        terrain.transform().setPosition({-kSize / 2, 0, -kSize / 2});
        std::vector<float> h(size_t(kResolution) * kResolution);
        for (int z = 0; z < kResolution; ++z)
            for (int x = 0; x < kResolution; ++x)
                h[size_t(z) * kResolution + x] = Mathf::PerlinNoise(x * 0.03f, z * 0.03f) * 0.5f;
        terrain.AddComponent<TerrainCollider>().SetHeights(kResolution, {kSize, kHeight, kSize}, h);
        auto groundAt = [&](float x, float z) { return terrain.GetComponent<TerrainCollider>()->SampleHeight({x, 0, z}); };

        for (int i = 0; i < 250; ++i) {
            bool dynamic = i >= 200;
            float x = std::fmod(i * 37.3f, 200.0f) - 100, z = std::fmod(i * 53.9f, 200.0f) - 100;
            GameObject& b = GameObject::Create(dynamic ? "crate" : "rock");
            b.transform().setPosition({x, groundAt(x, z) + (dynamic ? 3.0f : 0.5f), z});
            b.AddComponent<BoxCollider>().size = {1, 1, 1};
            if (dynamic) b.AddComponent<Rigidbody>().mass = 5;
        }

        bike = &GameObject::Create("rigid_bike");
        bike->transform().setPosition({0, groundAt(0, 0) + 1.2f, 0});
        Rigidbody& rb = bike->AddComponent<Rigidbody>();
        rb.mass = 200;
        bike->AddComponent<BoxCollider>().size = {0.3f, 0.5f, 1.4f};
        for (float zoff : {0.7f, -0.7f}) {
            GameObject& w = GameObject::Create(zoff > 0 ? "coll_front_wheel" : "coll_rear_wheel");
            w.transform().setParent(&bike->transform());
            w.transform().setLocalPosition({0, -0.2f, zoff});
            WheelCollider& wc = w.AddComponent<WheelCollider>();
            wc.radius = 0.33f;
            wc.motorTorque = zoff < 0 ? 150 : 0;
        }
        // Let the crates land and the bike get going before measuring.
        for (int i = 0; i < 100; ++i) engine.frame(dt);
    }
    ~BenchWorld() { Log::setQuiet(false); }
};

void BM_FixedStep(benchmark::State& state) {
    BenchWorld world;
    float dt = Time::fixedDeltaTime();
    for (auto _ : state) world.engine.frame(dt);
    state.counters["steps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FixedStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// What the engine's fixed step spends in physics: the world's step and the pose write-out after it.
void BM_PhysicsStep(benchmark::State& state) {
    BenchWorld world;
    PhysicsWorld* physics = PhysicsWorld::current();
    float dt = Time::fixedDeltaTime();
    for (auto _ : state) {
        physics->step(dt);
        physics->interpolate(0);
    }
    state.counters["steps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// Arg: ray length in metres. 200: long slanted rays across the field; 2: wheel-like rays cast
// down from just above the ground.
void BM_Raycast(benchmark::State& state) {
    BenchWorld world;
    float length = float(state.range(0));
    auto* terrain = GameObject::Find("terrain")->GetComponent<TerrainCollider>().get();
    uint32_t seed = 1;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    std::vector<std::pair<Vector3, Vector3>> rays;
    bool shortRay = length < 10;
    for (int i = 0; i < 4096; ++i) {
        float x = next() * 400 - 200, z = next() * 400 - 200;
        Vector3 from{x, shortRay ? terrain->SampleHeight({x, 0, z}) + 1 : 60, z};
        rays.emplace_back(from, shortRay ? Vector3::down() : Vector3{next() - 0.5f, -1, next() - 0.5f});
    }
    int hits = 0;
    size_t i = 0;
    for (auto _ : state) {
        auto& [from, dir] = rays[i++ & 4095];
        RaycastHit hit;
        hits += Physics::Raycast(from, dir, hit, length) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.counters["rays"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Raycast)->Arg(200)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
