/*
 * Implements the vector, quaternion, matrix and scalar functions that are too long for the header.
 * Angles go in and out in degrees and are turned to radians inside. Products apply the right-hand
 * operand first, for quaternions and matrices alike. The rotation builders share aboutUnitAxis and
 * fromBasis, and fall back to identity when a direction has no length. All functions are stateless
 * except SmoothDamp, whose velocity the caller keeps between calls.
 */
#include "platform/math.h"

#define STB_PERLIN_IMPLEMENTATION
#include <stb/stb_perlin.h>

namespace gorge {

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    // Returning the target itself makes arrival exact, without rounding drift. The second test
    // keeps a tiny distance out of the division below when maxDelta is smaller still; a negative
    // maxDelta moves away from the target.
    if (dist <= maxDelta || dist < kEpsilon) return target;
    return current + d / dist * maxDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = onNormal.sqrMagnitude();
    if (sq < kEpsilon * kEpsilon) return {};
    // Dividing by the squared length means onNormal need not be unit length: (3, 4, 0) onto (2, 0,
    // 0) gives 6 / 4 = 1.5, so (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0;
    // Rounding can push the cosine just past 1, where acos returns NaN, hence the clamp. The
    // result lies in 0..180 and has no sign.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

Color Color::Lerp(Color a, Color b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// ---------------------------------------------------------------------------------------------
// Quaternion

namespace {

// Normalising an axis that is already unit length returns it bit for bit, so Euler's fixed axes
// skip the square root and the division (scripts turn things by Euler angles every step).
Quaternion aboutUnitAxis(float deg, Vector3 n) {
    // A quaternion holds half the angle, because rotating a vector applies it twice: 90 degrees
    // about y gives y = w = 0.707. The axis must be unit length, or the result is not a unit
    // quaternion.
    float h = deg * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

}  // namespace

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0) return identity();
    return aboutUnitAxis(deg, n);
}

// Turns about z first, then x, then y, all about fixed axes. Euler(90, 90, 0) tips forward down to
// (0, -1, 0), where the y turn leaves it.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    return aboutUnitAxis(yDeg, Vector3::up()) * aboutUnitAxis(xDeg, Vector3::right()) *
           aboutUnitAxis(zDeg, Vector3::forward());
}

// Hamilton product. It does not commute: a * b rotates by b first, then by a.
Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(u x v) + 2u x (u x v)
    Vector3 u{x, y, z};
    // Holds 2(u x v), which both remaining terms use, so two cross products suffice. The formula
    // holds for unit quaternions only; other lengths distort the vector.
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < kEpsilon) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n < kEpsilon) return identity();
    // Dividing by the squared length gives a true inverse for other lengths too; for a unit
    // quaternion this is just the conjugate.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

namespace {
// Rotation matrix columns -> quaternion (Shepperd's method).
Quaternion fromBasis(Vector3 X, Vector3 Y, Vector3 Z) {
    float m00 = X.x, m10 = X.y, m20 = X.z;
    float m01 = Y.x, m11 = Y.y, m21 = Y.z;
    float m02 = Z.x, m12 = Z.y, m22 = Z.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component that is large enough, so that s, four times that
    // component, stays well away from zero. A half turn about y has diagonal (-1, 1, -1) and trace
    // -1, so the m11 branch runs with s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

float wrap360(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 below.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 Z = forward.normalized();
    if (Z.sqrMagnitude() == 0) return identity();
    // The up hint need not be perpendicular to the forward: X is square to both, and Y is then
    // rebuilt from Z and X. Only the forward is met exactly.
    Vector3 X = Vector3::Cross(up, Z);
    if (X.sqrMagnitude() < 1e-10f) {
        // Forward is parallel to the up hint: turn from +z straight onto the forward.
        return FromToRotation(Vector3::forward(), Z);
    }
    X = X.normalized();
    Vector3 Y = Vector3::Cross(Z, X);
    return fromBasis(X, Y, Z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return identity();
    if (d <= -1.0f + 1e-7f) {
        // Opposite: any axis perpendicular to a does; prefer one in the ground plane.
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        // The first cross product vanishes when a lies along the x axis, and up is then certain to
        // be perpendicular to it.
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // s is twice the cosine of half the angle, which avoids trigonometric calls. For a right angle
    // d = 0, s = 1.414, and w and the axis part both come to 0.707. The opposite case had to leave
    // earlier, since s would be near 0.
    float s = std::sqrt((1 + d) * 2);
    return Quaternion{c.x / s, c.y / s, c.z / s, s * 0.5f}.normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // Near-equal rotations would divide by a sine close to 0, so they blend linearly. 0.9995
    // corresponds to a turn of about 3.6 degrees, where the difference is negligible.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    // Weights that keep the turning speed even. With t outside 0..1 they carry on past the ends.
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Follows the same arc as Slerp without trigonometry, but the turning speed varies slightly along
// it.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t}.normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap keeps acos in its domain.
    float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
    // The dot product is the cosine of half the turn, hence the doubling. Angles below roughly
    // 0.16 degrees read as 0, where acos of a float is mostly rounding noise.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    // Avoids a division by zero and lands exactly on the goal.
    if (angle == 0) return to;
    // The limit becomes a fraction of the way: 30 of 90 degrees gives t = 1/3. The cap at 1
    // prevents overshoot.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

// Inverse of Euler as a rotation, not number for number: asin keeps x within 90 degrees of level,
// so Euler(100, 0, 0) reads back as (80, 180, 180), the same orientation.
Vector3 Quaternion::eulerAngles() const {
    Quaternion q = normalized();
    // Rotation matrix entries of R = Ry * Rx * Rz that the readback needs.
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    float r02 = 2 * (q.x * q.z + q.w * q.y);
    float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float r10 = 2 * (q.x * q.y + q.w * q.z);
    float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float sx = Mathf::Clamp(-r12, -1.0f, 1.0f);
    float ex, ey, ez;
    // r02 and r22 both carry the factor cos x, as do r10 and r11. It cancels in atan2, but near 90
    // degrees it leaves only rounding noise to divide.
    if (std::fabs(sx) < 0.999999f) {
        ex = std::asin(sx);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Gimbal lock: only y +- z is defined; put it all in y.
        float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
        float r01 = 2 * (q.x * q.y - q.w * q.z);
        ex = sx > 0 ? kPi / 2 : -kPi / 2;
        // Looking straight down what can be read is y - z, straight up it is y + z: Euler(90, 30,
        // 10) comes back as (90, 20, 0).
        ey = sx > 0 ? std::atan2(r01, r00) : std::atan2(-r01, r00);
        ez = 0;
    }
    return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

// ---------------------------------------------------------------------------------------------
// Matrix4x4

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    // The columns are the scaled axes after rotation, so a point is scaled first, then rotated,
    // then moved by t.
    Vector3 X = r * Vector3{s.x, 0, 0};
    Vector3 Y = r * Vector3{0, s.y, 0};
    Vector3 Z = r * Vector3{0, 0, s.z};
    Matrix4x4 out;
    out.m[0] = X.x; out.m[1] = X.y; out.m[2] = X.z; out.m[3] = 0;
    out.m[4] = Y.x; out.m[5] = Y.y; out.m[6] = Y.z; out.m[7] = 0;
    out.m[8] = Z.x; out.m[9] = Z.y; out.m[10] = Z.z; out.m[11] = 0;
    out.m[12] = t.x; out.m[13] = t.y; out.m[14] = t.z; out.m[15] = 1;
    return out;
}

// The view looks along -z: z = -n maps to -1 and z = -f to 1 after the divide by w. n and f must
// differ, and aspect must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
    float c = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    Matrix4x4 p;
    // Entries not set below have to be 0, (3, 3) included, so that w comes out as exactly -z.
    for (float& v : p.m) v = 0;
    p.at(0, 0) = c / aspect;
    p.at(1, 1) = c;
    p.at(2, 2) = -(f + n) / (f - n);
    p.at(2, 3) = -2 * f * n / (f - n);
    p.at(3, 2) = -1;
    return p;
}

// Maps l..r, b..t and the depths -n..-f each onto -1..1. Only six entries are written, so it
// relies on a new Matrix4x4 being the identity, which keeps w at 1. Each pair of bounds must
// differ.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 p;
    p.at(0, 0) = 2 / (r - l);
    p.at(1, 1) = 2 / (t - b);
    p.at(2, 2) = -2 / (f - n);
    p.at(0, 3) = -(r + l) / (r - l);
    p.at(1, 3) = -(t + b) / (t - b);
    p.at(2, 3) = -(f + n) / (f - n);
    return p;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
            r.at(row, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
            at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4{p.x, p.y, p.z, 1};
    // The divide matters for projections; affine matrices give w = 1 and skip it. A point with w =
    // 0 has no finite image and is returned undivided.
    if (r.w != 0 && r.w != 1) return {r.x / r.w, r.y / r.w, r.z / r.w};
    return {r.x, r.y, r.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // w = 0 leaves out the translation, as a direction or offset needs.
    Vector4 r = *this * Vector4{v.x, v.y, v.z, 0};
    return {r.x, r.y, r.z};
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion; fine for the handful of inversions a frame needs.
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Reuses the cofactors of the first column instead of computing the determinant separately.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A singular matrix, such as one with a zero scale, yields a default-constructed matrix. The
    // limit is absolute, so a uniform scale of 1e-7, with a determinant of 1e-21, counts as
    // singular too.
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

// ---------------------------------------------------------------------------------------------
// Mathf

namespace Mathf {

float Repeat(float t, float length) {
    if (length == 0) return 0;
    // floor rather than fmod, so negatives wrap upward: -90 with length 360 gives -90 + 360 = 270.
    // The clamp catches rounding at the edges, so the result can equal length.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float a, float b) {
    // Signed shortest turn from a to b: 350 to 10 gives 20, while 10 to 350 gives 340 and then
    // -20. An exact half turn comes out as +180.
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + d * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    // Steps towards current + d, the target's equivalent on the near side, so the result can leave
    // 0..360: from 350 towards 10 by at most 15 gives 365. Once within reach, the target is
    // returned as passed in.
    return MoveTowards(current, current + d, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t² - 2t³ has zero slope at both ends; t = 0.25 becomes 0.156.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// A critically damped spring that closes in on the target in about smoothTime. The caller must
// pass the same velocity variable on each call, since it carries the motion from step to step.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any non-negative dt, so long steps remain
    // stable.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the distance the spring sees, which caps the speed near maxSpeed. The target is then
    // shifted to match, so original keeps the real one for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step has passed the real target; it then stops there with zero velocity
    // instead of swinging back. The dt test avoids 0 / 0.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = dt > 0 ? (out - original) / dt : 0;
    }
    return out;
}

double RoundHalfToEven(double v) {
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5) return f + 1;
    if (diff < 0.5) return f;
    // Only exact halves get here, and the even neighbour wins: 2.5 gives 2, 3.5 gives 4 and -2.5
    // gives -2.
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

double RoundHalfAwayFromZero(double v) { return std::round(v); }

// Takes the z = 0 slice of 3D noise and moves it from around -1..1 to around 0..1. Gradient noise
// is 0 at whole coordinates, so those return 0.5; sample at fractional steps.
float PerlinNoise(float x, float y) { return 0.5f + 0.5f * stb_perlin_noise3(x, y, 0.0f, 0, 0, 0); }

}  // namespace Mathf
}  // namespace gorge
