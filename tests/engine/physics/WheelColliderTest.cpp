/*
 * Drives a four-wheel car through a stepped physics world, then checks the wheel formulas alone on
 * plain numbers. The world tests share a path: lay the ground if one is wanted, build a car, run
 * long enough for the suspension to settle or the fault to show, change wheel or body fields, run
 * again and compare. Tests that build several cars in turn at one spot destroy each and run a
 * frame before the next, so that cars never meet. Expected values come from statics or a hand-run
 * formula, with tolerances for what the solver adds.
 */
#include <gtest/gtest.h>

#include "engine/physics/WheelModel.h"
#include "engine/physics/PhysicsFixture.h"

using namespace gorge;
using gorge::test::PhysicsWorldTest;

namespace {

// A 1000 kg test car: a box body 1.6 x 0.5 x 4 m and four wheels of radius 0.3 at the corners.
struct Car {
    GameObject* root = nullptr;
    Rigidbody* body = nullptr;
    // Borrowed pointers to components on the root's children, so they are of no use once the root
    // is destroyed. Tests index by this order: 2 and 3 are the driven rear pair.
    std::vector<WheelCollider*> wheels;  // front left, front right, rear left, rear right
    WheelCollider& wheel(int i) const { return *wheels[size_t(i)]; }
    // Signed: sideways drift adds nothing and rolling backwards is negative, so a test for
    // standstill needs the absolute value.
    float forwardSpeed() const { return Vector3::Dot(body->velocity(), root->transform().forward()); }
};

class WheelColliderTest : public PhysicsWorldTest {
protected:
    Car car(Vector3 position, float spring = 35000) {
        Car c;
        c.root = &box("car", position, {1.6f, 0.5f, 4}, 1000);
        c.body = c.root->GetComponent<Rigidbody>().get();
        c.body->interpolation = RigidbodyInterpolation::Interpolate;
        // Local y is 0, so each suspension top is level with the root and the root's height can be
        // compared with it directly. The corners are symmetric about the centre, which gives each
        // wheel a quarter of the mass, 250 kg.
        const Vector3 corners[] = {{-0.8f, 0, 1.5f}, {0.8f, 0, 1.5f}, {-0.8f, 0, -1.5f}, {0.8f, 0, -1.5f}};
        for (Vector3 at : corners) {
            GameObject& w = GameObject::Create("wheel");
            // Parent first, so that the position set next is an offset from the car wherever the
            // car stands.
            w.transform().setParent(&c.root->transform());
            w.transform().setLocalPosition(at);
            WheelCollider& wc = w.AddComponent<WheelCollider>();
            wc.radius = 0.3f;
            wc.suspensionDistance = 0.3f;
            wc.suspensionSpring = {spring, 4500, 0.5f};
            c.wheels.push_back(&wc);
        }
        return c;
    }
};

TEST_F(WheelColliderTest, ACarSettlesAtTheHeightItsSpringsAndTargetPositionPredict) {
    ground();
    for (float spring : {20000.0f, 60000.0f}) {
        Car c = car({0, 1, 0}, spring);
        runSeconds(4);
        // Rest compression t*D = 0.15 puts each wheel centre 0.15 below its top, and the wheel
        // centre sits one radius above the ground: top = 0.45, whatever the spring strength.
        EXPECT_NEAR(c.root->transform().position().y, 0.45f, 0.01f) << spring;
        float loads = 0;
        for (WheelCollider* w : c.wheels) {
            WheelHit hit;
            // An assert, because the force read below means something only if the wheel found
            // ground.
            ASSERT_TRUE(w->GetGroundHit(hit));
            EXPECT_NEAR(w->sprungMass(), 250, 1) << spring;
            EXPECT_NEAR(w->compression(), 0.15f, 0.01f);
            loads += hit.force;
        }
        // Together the four wheels must carry the whole weight, 9810 N; the tolerance is about one
        // percent.
        EXPECT_NEAR(loads, 1000 * 9.81f, 100) << spring;
        Object::Destroy(c.root);
        runFrames(1);
    }
    EXPECT_TRUE(errors().empty());
}

// Parked on a big ground box (a level's floor), nothing drives it: it must stay level, with no
// kicks from the suspension now and then.
TEST_F(WheelColliderTest, AParkedCarOnALargeGroundStaysLevel) {
    ground(500);
    Car c = car({37.3f, 0.5f, 123.1f});
    runSeconds(1);
    float worstPitch = 0, worstRoll = 0, worstStep = 0;
    std::vector<float> last;
    // The baseline is taken after the settling second, so the drop from 0.5 to the rest height is
    // not counted as a kick.
    for (WheelCollider* w : c.wheels) last.push_back(w->compression());
    for (int i = 0; i < 1000; ++i) {
        // One step at a time, since a kick that lasts a single step would be missed by a look at
        // the end state alone.
        steps(1);
        Vector3 forward = c.root->transform().forward(), right = c.root->transform().right();
        // The y of a unit axis is the sine of its tilt: the 0.2 degree limit is a forward.y of
        // about 0.0035.
        worstPitch = std::max(worstPitch, std::fabs(std::asin(forward.y)) * kRad2Deg);
        worstRoll = std::max(worstRoll, std::fabs(std::asin(right.y)) * kRad2Deg);
        for (size_t k = 0; k < c.wheels.size(); ++k) {
            worstStep = std::max(worstStep, std::fabs(c.wheels[k]->compression() - last[k]));
            last[k] = c.wheels[k]->compression();
        }
    }
    EXPECT_LT(worstPitch, 0.2f);
    EXPECT_LT(worstRoll, 0.2f);
    EXPECT_LT(worstStep, 0.002f);
    EXPECT_LT((c.root->transform().position() - Vector3{37.3f, 0.45f, 123.1f}).magnitude(), 0.05f);
}

TEST_F(WheelColliderTest, MotorTorqueAcceleratesAndBrakeTorqueStops) {
    ground(200);
    Car c = car({0, 0.5f, 0});
    runSeconds(1);
    // Two wheels at 600 Nm on a 0.3 m radius push with 4000 N, at best 4 m/s² for 1000 kg and 8
    // m/s after two seconds. The bound of 4 leaves room for slip and wheel inertia.
    for (int i : {2, 3}) c.wheel(i).motorTorque = 600;
    runSeconds(2);
    float speed = c.forwardSpeed();
    EXPECT_GT(speed, 4);
    EXPECT_GT(c.wheel(2).rpm(), 0);
    // Driven wheels roll with the ground: rpm matches speed within a little wheelspin.
    EXPECT_NEAR(c.wheel(0).rpm() * 2 * kPi / 60 * 0.3f, speed, 0.5f);
    EXPECT_NEAR(c.root->transform().position().x, 0, 0.2f);

    for (int i : {2, 3}) c.wheel(i).motorTorque = 0;
    for (WheelCollider* w : c.wheels) w->brakeTorque = 3000;
    runSeconds(3);
    EXPECT_LT(std::fabs(c.forwardSpeed()), 0.05f);
    // Catches slow creep: the speed limit above would still let the car move 0.05 m in this
    // second, five times what is allowed here.
    float z = c.root->transform().position().z;
    runSeconds(1);
    EXPECT_NEAR(c.root->transform().position().z, z, 0.01f);  // braked, it holds still
    // Standing still it stays awake, so that the next motor torque moves it.
    EXPECT_FALSE(c.body->isSleeping());
    // Even a direct request to sleep must not hold for a body on wheels.
    c.body->Sleep();
    EXPECT_FALSE(c.body->isSleeping());
}

TEST_F(WheelColliderTest, LowerSidewaysStiffnessSlidesFurther) {
    ground(200);
    // Returns how far a car starting at x = 0 gets when pushed sideways at 6 m/s. The push comes
    // after a settling second, so both runs start with loaded wheels.
    auto slide = [&](float stiffness) {
        Car c = car({0, 0.5f, 0});
        runSeconds(1);
        for (WheelCollider* w : c.wheels) w->sidewaysFriction.stiffness = stiffness;
        c.body->setVelocity({6, 0, 0});
        runSeconds(3);
        float x = c.root->transform().position().x;
        Object::Destroy(c.root);
        runFrames(1);
        return x;
    };
    float grippy = slide(1), slippery = slide(0.3f);
    // Keeps the ratio below from passing on two cars that hardly moved. Under constant friction,
    // distance goes as 1 / stiffness, about 3.3 times as far at 0.3, so 1.5 is a loose bound.
    EXPECT_GT(grippy, 0.1f);
    EXPECT_GT(slippery, grippy * 1.5f);
}

TEST_F(WheelColliderTest, AWheelWithoutABodyIsLoggedAndDoesNothing) {
    ground();
    GameObject& lonely = GameObject::Create("lonely");
    lonely.transform().setPosition({0, 0.3f, 0});
    WheelCollider& w = lonely.AddComponent<WheelCollider>();
    w.motorTorque = 100;
    runSeconds(0.5f);
    // Exactly one message although half a second holds many steps; the assert also guards the
    // index below.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("lonely"), std::string::npos);
    EXPECT_FALSE(w.isGrounded());
    EXPECT_EQ(w.rpm(), 0);
}

TEST_F(WheelColliderTest, ABadWheelIsLoggedOnceAndTheCarStaysFinite) {
    ground();
    struct Case {
        const char* name;
        void (*spoil)(WheelCollider&);
    };
    const Case cases[] = {
        {"zero radius", [](WheelCollider& w) { w.radius = 0; }},
        {"negative mass", [](WheelCollider& w) { w.mass = -20; }},
        {"travel not a number", [](WheelCollider& w) { w.suspensionDistance = NAN; }},
        {"centre not a number", [](WheelCollider& w) { w.center = {0, NAN, 0}; }},
        {"negative damping", [](WheelCollider& w) { w.wheelDampingRate = -500; }},
    };
    for (const Case& c : cases) {
        // The local variable hides the fixture's method of the same name, hence this->. The height
        // 0.6 is radius plus travel, so the wheels reach the ground as soon as the car sinks.
        Car car = this->car({0, 0.6f, 0});
        c.spoil(car.wheel(2));
        car.wheel(2).motorTorque = 300;
        // Errors pile up over the cases, so each case counts from its own start.
        size_t before = errors().size();
        runSeconds(1);
        EXPECT_EQ(errors().size(), before + 1) << c.name;
        // The wheel has motor torque, so zero rpm shows it was left out and not merely idle.
        EXPECT_EQ(car.wheel(2).rpm(), 0) << c.name;
        EXPECT_TRUE(car.root->transform().position().isFinite()) << c.name;
        EXPECT_TRUE(car.body->velocity().isFinite()) << c.name;
        Object::Destroy(car.root);
        runFrames(1);
    }
}

// A body left out of the simulation (bad mass) must take its wheels with it, and get them back
// once the mass is fixed.
TEST_F(WheelColliderTest, AnInertBodyKeepsItsWheelsOutOfTheStep) {
    ground();
    for (float badMass : {0.0f, -5.0f, float(NAN)}) {
        Car car = this->car({0, 0.6f, 0});
        car.body->mass = badMass;
        car.wheel(2).motorTorque = 300;
        runSeconds(0.5f);
        EXPECT_FALSE(car.body->isSimulated()) << badMass;
        EXPECT_FALSE(car.wheel(2).isGrounded()) << badMass;
        EXPECT_EQ(car.wheel(2).rpm(), 0) << badMass;
        // The same car is mended in place: body and wheels must return without being rebuilt.
        car.body->mass = 1000;
        runSeconds(0.5f);
        EXPECT_TRUE(car.body->isSimulated()) << badMass;
        EXPECT_TRUE(car.wheel(0).isGrounded()) << badMass;
        Object::Destroy(car.root);
        runFrames(1);
    }
}

TEST_F(WheelColliderTest, AWheelInTheAirHangsAtFullTravelAndSpinsUpUnderTorque) {
    Car c = car({0, 10, 0});
    // Kinematic, the body stays at y = 10 and only the wheels can change.
    c.body->isKinematic = true;
    c.wheel(2).motorTorque = 10;
    runSeconds(1);
    EXPECT_FALSE(c.wheel(2).isGrounded());
    Vector3 p;
    Quaternion q;
    c.wheel(2).GetWorldPose(p, q);
    EXPECT_NEAR(p.y, 10 - 0.3f, 1e-3f);
    // In the air: omega' = (omega + h/I*T) / (1 + c*h/I), once per step, with I = m r^2 / 2.
    float omega = 0, h = Time::fixedDeltaTime(), inertia = 0.5f * 20 * 0.3f * 0.3f;
    // Fifty steps of 0.02 s make the second run above. The 20 and 0.25 stand for the mass and
    // damping the test leaves at their defaults; the result is about 9.7 rad/s, or 92 rpm.
    for (int i = 0; i < 50; ++i) omega = (omega + h / inertia * 10) / (1 + 0.25f * h / inertia);
    EXPECT_NEAR(c.wheel(2).rpm(), omega * 60 / (2 * kPi), 0.5f);
    EXPECT_EQ(c.wheel(0).rpm(), 0);
}

// ---- the model's formulas on their own

TEST(WheelModel, FrictionCurveRisesToTheExtremumAndSettlesOnTheAsymptote) {
    WheelFrictionCurve curve{0.4f, 1, 0.8f, 0.5f, 1};
    struct Row {
        float slip, grip;
    };
    // Halfway up the rise gives 0.75 and not 0.5, so the rise is curved; halfway down gives the
    // middle of 1 and 0.5. Negative slip gives positive grip, so the caller has to supply the
    // direction.
    for (Row r : {Row{0, 0}, Row{0.2f, 0.75f}, Row{0.4f, 1}, Row{0.6f, 0.75f}, Row{0.8f, 0.5f}, Row{3, 0.5f},
                  Row{-0.2f, 0.75f}}) {
        EXPECT_NEAR(curve.Evaluate(r.slip), r.grip, 1e-5f) << r.slip;
    }
}

TEST(WheelModel, SprungMassesFollowTheLeverRule) {
    // A bike: two wheels in line, the centre 0.4 m behind the front one and 0.8 m ahead of the rear.
    auto bike = wheel::splitSprungMass(120, {{0, 0.4f}, {0, -0.8f}});
    // Each wheel's share is the other's distance over the wheelbase: 120 * 0.8 / 1.2 = 80.
    EXPECT_NEAR(bike[0], 80, 1e-3f);
    EXPECT_NEAR(bike[1], 40, 1e-3f);
    // A centre ahead of both wheels puts everything on the front one.
    auto tipped = wheel::splitSprungMass(100, {{0, -0.1f}, {0, -1}});
    // The plain lever rule would give 111 and -11; a wheel cannot pull on the ground, so the
    // shares stop at 100 and 0.
    EXPECT_NEAR(tipped[0], 100, 1e-3f);
    EXPECT_NEAR(tipped[1], 0, 1e-3f);
}

TEST(WheelModel, SlipsUseTheirOwnDenominators) {
    EXPECT_FLOAT_EQ(wheel::forwardSlip(0, 0, true), 0);
    // Rim minus ground speed is 1 in both rows; the flag changes only the denominator.
    EXPECT_FLOAT_EQ(wheel::forwardSlip(2, 3, true), 1 / 3.1f);
    EXPECT_FLOAT_EQ(wheel::forwardSlip(2, 3, false), 1 / 4.0f);
    EXPECT_FLOAT_EQ(wheel::forwardSlip(10, 0, false), -1);
    // Both rows need a ratio of 1, so the denominator is 1 at rest and 4 at speed -3: never zero,
    // and blind to the rolling direction.
    EXPECT_FLOAT_EQ(wheel::sidewaysSlip(0, 1), std::atan(1.0f));
    EXPECT_FLOAT_EQ(wheel::sidewaysSlip(-3, 4), std::atan(1.0f));
}

TEST(WheelModel, TheSuspensionCarriesItsSprungMassAtTheTargetCompression) {
    wheel::SuspensionInput in{{0, 1, 0}, {0, 1, 0}, {0, -9.81f, 0}, 250, 35000, 4500, 0.5f, 0.3f, 0.15f, 0};
    EXPECT_NEAR(wheel::suspensionLoad(in), 250 * 9.81f, 1e-2f);
    // 0.1 m past the target of 0.5 * 0.3 = 0.15 adds 3500 N of spring force to the 2452.5 N of
    // weight.
    in.compression = 0.25f;
    EXPECT_NEAR(wheel::suspensionLoad(in), 250 * 9.81f + 35000 * 0.1f, 1e-1f);
}

TEST(WheelModel, BrakingThroughZeroLocksTheWheel) {
    // The brake could change the spin by 20 rad/s in this step; from 1 it must stop at exactly 0
    // and not reverse to -19.
    EXPECT_EQ(wheel::integrateSpin(1, 0.02f, 1, 0, 0, 1000, 0, 0), 0);
    EXPECT_NEAR(wheel::integrateSpin(0, 0.02f, 1, 0.25f, 10, 0, 0, 0), 0.2f / 1.005f, 1e-6f);
}

}  // namespace
