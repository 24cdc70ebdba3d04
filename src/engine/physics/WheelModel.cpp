/*
 * Computes the numbers behind a wheel: grip for a slip, suspension load, the two slips, one step
 * of spin and the share of the body's mass each wheel carries. The functions keep no state, so
 * results depend on the arguments alone. In a step the mass split feeds the suspension load, the
 * slips feed the friction curve, and the resulting tyre torque feeds the spin.
 */
#include "engine/physics/WheelModel.h"

#include <algorithm>
#include <cmath>

namespace gorge {

// Rises along a parabola that is flat at the extremum, then eases down to the asymptote and stays
// there. The sign of the slip is dropped, so callers put the direction back. With an extremum of 1
// at slip 0.4, slip 0.2 gives u = 0.5 and 0.5 * 1.5 = 0.75.
float WheelFrictionCurve::Evaluate(float slip) const {
    float s = std::fabs(slip);
    if (!std::isfinite(s)) return asymptoteValue;
    if (s < extremumSlip && extremumSlip > 0) {
        float u = s / extremumSlip;
        return extremumValue * u * (2 - u);
    }
    if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
        float u = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        // Smoothstep, flat at both ends so that the curve has no kink at either point.
        return extremumValue + (asymptoteValue - extremumValue) * (3 * u * u - 2 * u * u * u);
    }
    return s < extremumSlip ? extremumValue : asymptoteValue;
}

namespace wheel {

float suspensionLoad(const SuspensionInput& in) {
    Vector3 w = -in.up;
    float alpha = std::max(0.0f, Vector3::Dot(in.gravity, w));
    // At the target position the spring term is zero and the load just carries the sprung mass.
    // The damper stays outside the clamp, so a fast rebound can make the result negative;
    // simulateWheels clamps it.
    float fw = std::max(0.0f, in.sprungMass * alpha + in.spring * (in.compression - in.targetPosition * in.travel)) +
               in.damper * in.compressionSpeed;
    Vector3 tangential = alpha > 0 ? in.gravity - w * alpha : Vector3{};
    return Vector3::Dot(in.normal, in.up * fw - tangential * in.sprungMass);
}

// The added 1 m/s keeps the ratio finite at standstill: 9 along and 1 across gives atan(0.1),
// about 0.1 rad.
float sidewaysSlip(float vLong, float vLat) { return std::atan(vLat / (std::fabs(vLong) + 1.0f)); }

float forwardSlip(float vLong, float rimSpeed, bool drivenOrBraked) {
    if (vLong == 0 && rimSpeed == 0) return 0;
    if (drivenOrBraked) return (rimSpeed - vLong) / (std::max(std::fabs(vLong), std::fabs(rimSpeed)) + 0.1f);
    // A free wheel divides by at least 4 m/s, which softens slip at low speed: 1 against a rim
    // speed of 2 gives 0.25, where the driven formula gives 0.48.
    return (rimSpeed - vLong) / std::max({4.0f, std::fabs(vLong), std::fabs(rimSpeed)});
}

float integrateSpin(float omega, float h, float inertia, float damping, float motorTorque, float brakeTorque,
                    float tyreTorque, float tyreTorqueSlope) {
    float k = h / inertia;
    float brake = omega > 0 ? -brakeTorque : (omega < 0 ? brakeTorque : 0.0f);
    // With slope <= 0 and damping >= 0 the divisor below is at least 1, so a stiff tyre cannot
    // make the step blow up.
    float slope = std::min(0.0f, tyreTorqueSlope);
    float next = (omega + k * (tyreTorque - slope * omega + motorTorque + brake)) / (1 + k * damping - k * slope);
    // A brake may stop the wheel but not reverse it. A wheel already at rest stays at rest while
    // there is brake torque.
    if (brakeTorque != 0 && omega * next <= 0) next = 0;
    return std::isfinite(next) ? next : 0.0f;
}

std::vector<float> splitSprungMass(float mass, const std::vector<Vector2>& positions) {
    size_t n = positions.size();
    std::vector<float> out(n, 0.0f);
    if (n == 0 || !(mass > 0)) return out;
    if (n == 1) {
        out[0] = mass;
        return out;
    }
    // Minimum-norm solution of: sum m_i = M, sum m_i x_i = 0, sum m_i z_i = 0. An axis along which
    // the wheels do not spread (a bike has all wheels at x = 0) drops out of the system.
    double spreadX = 0, spreadZ = 0;
    for (auto& p : positions) {
        spreadX = std::max(spreadX, double(std::fabs(p.x - positions[0].x)));
        spreadZ = std::max(spreadZ, double(std::fabs(p.y - positions[0].y)));
    }
    std::vector<std::vector<double>> rows{std::vector<double>(n, 1.0)};
    std::vector<double> rhs{mass};
    if (spreadX > 1e-3) {
        rows.emplace_back();
        for (auto& p : positions) rows.back().push_back(p.x);
        rhs.push_back(0);
    }
    if (spreadZ > 1e-3) {
        rows.emplace_back();
        for (auto& p : positions) rows.back().push_back(p.y);
        rhs.push_back(0);
    }
    size_t r = rows.size();
    // Solve (A A^T) y = b by Gaussian elimination with partial pivoting, then m = A^T y.
    std::vector<std::vector<double>> g(r, std::vector<double>(r + 1, 0));
    for (size_t i = 0; i < r; ++i) {
        for (size_t j = 0; j < r; ++j)
            for (size_t k = 0; k < n; ++k) g[i][j] += rows[i][k] * rows[j][k];
        g[i][r] = rhs[i];
    }
    for (size_t c = 0; c < r; ++c) {
        size_t pivot = c;
        for (size_t i = c + 1; i < r; ++i)
            if (std::fabs(g[i][c]) > std::fabs(g[pivot][c])) pivot = i;
        std::swap(g[c], g[pivot]);
        // Happens when both axes spread but the wheels lie on one slanted line, such as (1, 1) and
        // (-1, -1): the rows depend on each other, so the mass is shared evenly.
        if (std::fabs(g[c][c]) < 1e-12) {
            std::fill(out.begin(), out.end(), mass / float(n));
            return out;
        }
        // Clears the column above the pivot as well as below, which leaves a diagonal system; y_i
        // is then g[i][r] / g[i][i].
        for (size_t i = 0; i < r; ++i) {
            if (i == c) continue;
            double f = g[i][c] / g[c][c];
            for (size_t j = c; j <= r; ++j) g[i][j] -= f * g[c][j];
        }
    }
    float total = 0;
    for (size_t k = 0; k < n; ++k) {
        double m = 0;
        for (size_t i = 0; i < r; ++i) m += rows[i][k] * g[i][r] / g[i][i];
        out[k] = float(std::max(0.0, m));
        total += out[k];
    }
    if (total <= 0) {
        std::fill(out.begin(), out.end(), mass / float(n));
        return out;
    }
    // Clamping raises the sum, so scale back to `mass`. Wheels at z = 1 and z = 3 under 300 kg
    // solve to 450 and -150, clamp to 450 and 0, and end as 300 and 0.
    for (float& m : out) m *= mass / total;
    return out;
}

}  // namespace wheel
}  // namespace gorge
