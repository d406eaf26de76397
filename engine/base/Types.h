#pragma once
// The engine's value types: points, sizes, rectangles, colours, the 2D affine
// transform of a node and the 4x4 matrix of the GL matrix stacks, and the time of
// day the director measures frames with. Plain values with public fields, the
// way drawing code reads them.
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    Vec2 operator+(const Vec2& other) const { return Vec2(x + other.x, y + other.y); }
    Vec2 operator-(const Vec2& other) const { return Vec2(x - other.x, y - other.y); }
    Vec2 operator*(float factor) const { return Vec2(x * factor, y * factor); }
    bool operator==(const Vec2& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Vec2& other) const { return !(*this == other); }
};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
    bool operator!=(const Size& other) const { return !(*this == other); }
};

struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    // Edges included.
    bool containsPoint(const Vec2& point) const;
    // True when the two overlap (touching edges count).
    bool intersectsRect(const Rect& other) const;
    bool operator==(const Rect& other) const { return origin == other.origin && size == other.size; }
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t pr, uint8_t pg, uint8_t pb) : r(pr), g(pg), b(pb) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa) : r(pr), g(pg), b(pb), a(pa) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    // Channels divided by 255.
    explicit Color4F(const Color4B& c);
    Color4F(const Color3B& c, float alpha);
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static AffineTransform identity() { return AffineTransform(); }
    Vec2 apply(const Vec2& point) const;
    // The axis-aligned box around the transformed corners.
    Rect apply(const Rect& rect) const;
    // This transform followed by `after` (a child's node-to-parent concatenated
    // with its parent's node-to-world gives the child's node-to-world).
    AffineTransform concat(const AffineTransform& after) const;
    // The inverse; identity for a singular transform (zero scale), which maps
    // every point onto one and has none.
    AffineTransform invert() const;
};

// Column-major 4x4 matrix as GL takes it: m[col * 4 + row].
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return Mat4(); }
    // The 2D affine transform in the x/y plane, z untouched.
    static Mat4 fromAffine(const AffineTransform& t);
    static Mat4 translation(float x, float y, float z);
    // Maps the box [left,right] x [bottom,top] x [-near,-far] onto GL's clip cube.
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);

    // this * other (other applies first to a point).
    Mat4 operator*(const Mat4& other) const;
    // The point (x, y, 0, 1) through the matrix, divided by w.
    Vec2 transformPoint(const Vec2& point) const;
    bool operator==(const Mat4& other) const;
};

// A time of day split as the director keeps it.
struct TimeVal {
    int64_t tv_sec = 0;
    int64_t tv_usec = 0;

    // Reads the platform clock; false when the time of day could not be read.
    static bool now(TimeVal& out);
    static TimeVal fromMicros(uint64_t micros);
    // (this - earlier) in seconds: whole seconds plus microseconds / 1,000,000,
    // computed in 32-bit float.
    float secondsSince(const TimeVal& earlier) const;
};

}  // namespace eng
