/*
 * Computes the geometry, colour and matrix results of the value types, and splits and subtracts
 * clock readings. A node's placement goes through AffineTransform first: concat chains it with its
 * parents, fromAffine lifts the result into a Mat4, and operator* joins matrices. The two forms
 * read in opposite order: concat's argument applies second to a point, while the right operand of
 * Mat4's operator* applies first.
 */
#include "engine/base/Types.h"

#include <algorithm>
#include <iterator>

#include "platform/Clock.h"

namespace eng {

bool Rect::containsPoint(const Vec2& point) const {
    return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
}

bool Rect::intersectsRect(const Rect& other) const {
    // Tests for a gap on either axis and negates it. The comparisons are strict, so a shared edge
    // is no gap.
    return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() || getMaxY() < other.getMinY() ||
             other.getMaxY() < getMinY());
}

Color4F::Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color4F::Color4F(const Color3B& c, float alpha) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(alpha) {}

Vec2 AffineTransform::apply(const Vec2& point) const {
    return Vec2(a * point.x + c * point.y + tx, b * point.x + d * point.y + ty);
}

Rect AffineTransform::apply(const Rect& rect) const {
    // All four corners are needed because a rotation can make any of them the extreme one. A
    // quarter turn (a=0, b=1, c=-1, d=0) takes the box 0,0 2x1 to -1,0 1x2.
    const Vec2 corners[4] = {apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
                             apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& after) const {
    AffineTransform r;
    r.a = a * after.a + b * after.c;
    r.b = a * after.b + b * after.d;
    r.c = c * after.a + d * after.c;
    r.d = c * after.b + d * after.d;
    // The offset so far passes through the second transform too. Moving by 3 and then scaling by 2
    // gives tx = 6; scaling first gives tx = 3.
    r.tx = tx * after.a + ty * after.c + after.tx;
    r.ty = tx * after.b + ty * after.d + after.ty;
    return r;
}

AffineTransform AffineTransform::invert() const {
    const float det = a * d - b * c;
    if (det == 0.0f) return identity();
    const float inv = 1.0f / det;
    AffineTransform r;
    r.a = inv * d;
    r.b = -inv * b;
    r.c = -inv * c;
    r.d = inv * a;
    // Undoes the offset in the inverted axes: with scale 2 and tx 6, det is 4, a becomes 0.5 and
    // tx becomes -3.
    r.tx = inv * (c * ty - d * tx);
    r.ty = inv * (b * tx - a * ty);
    return r;
}

Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 r;
    r.m[0] = t.a;
    r.m[1] = t.b;
    r.m[4] = t.c;
    r.m[5] = t.d;
    r.m[12] = t.tx;
    r.m[13] = t.ty;
    return r;
}

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r;
    // Opposite planes must differ, since their distance is the divisor. For left 0 and right 480,
    // x = 0 lands on -1 and x = 480 on 1.
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -2.0f / (farZ - nearZ);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Mat4 Mat4::operator*(const Mat4& other) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * other.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

Vec2 Mat4::transformPoint(const Vec2& point) const {
    const float x = m[0] * point.x + m[4] * point.y + m[12];
    const float y = m[1] * point.x + m[5] * point.y + m[13];
    const float w = m[3] * point.x + m[7] * point.y + m[15];
    return w != 0.0f ? Vec2(x / w, y / w) : Vec2(x, y);
}

bool Mat4::operator==(const Mat4& other) const {
    return std::equal(std::begin(m), std::end(m), std::begin(other.m));
}

bool TimeVal::now(TimeVal& out) {
    out = fromMicros(plat::nowMicros());
    return true;
}

TimeVal TimeVal::fromMicros(uint64_t micros) {
    TimeVal t;
    t.tv_sec = static_cast<int64_t>(micros / 1000000u);
    t.tv_usec = static_cast<int64_t>(micros % 1000000u);
    return t;
}

float TimeVal::secondsSince(const TimeVal& earlier) const {
    // The integer parts are subtracted before the cast, so large second counts lose no precision.
    // The microsecond part may be negative: 2.1 s since 1.9 s is 1 - 0.8 = 0.2.
    return static_cast<float>(tv_sec - earlier.tv_sec) + static_cast<float>(tv_usec - earlier.tv_usec) / 1000000.0f;
}

}  // namespace eng
