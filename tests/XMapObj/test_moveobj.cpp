// The integration step and straight moves of map objects, as tables of numbers.
#include <gtest/gtest.h>

#include <string>

#include "MapObjStage.h"
#include "Role/XMoveObj.h"

namespace {

// x y h vx vy vh ax ay ah, then the move flag and its target.
struct MoveState {
    float f[9];
    uint8_t moving;
    float toX, toY;
};

// Entry i names the member that f[i] holds, so this order and the order in MoveState must change
// together. A failed check prints the same index as its field number.
constexpr float XMoveObj::*kFields[9] = {&XMoveObj::m_fX,  &XMoveObj::m_fY,  &XMoveObj::m_fH,
                                        &XMoveObj::m_fVX, &XMoveObj::m_fVY, &XMoveObj::m_fVH,
                                        &XMoveObj::m_fAX, &XMoveObj::m_fAY, &XMoveObj::m_fAH};

struct StepCase {
    const char* name;
    MoveState before;
    float dt;
    int result;
    MoveState after;
};

// Sets just the state a table row describes. The scale members are left alone, so a test may set
// them before the call.
void Load(XMoveObj& obj, const MoveState& s) {
    for (int i = 0; i < 9; ++i) obj.*kFields[i] = s.f[i];
    obj.m_byMoving = s.moving;
    obj.m_fToX = s.toX;
    obj.m_fToY = s.toY;
}

// Compares the whole state, so a step that changes a member it should have left alone fails too.
void ExpectState(const XMoveObj& obj, const MoveState& s, const std::string& name) {
    SCOPED_TRACE(name);
    for (int i = 0; i < 9; ++i) EXPECT_FLOAT_EQ(obj.*kFields[i], s.f[i]) << "field " << i;
    EXPECT_EQ(obj.m_byMoving, s.moving);
    EXPECT_FLOAT_EQ(obj.m_fToX, s.toX);
    EXPECT_FLOAT_EQ(obj.m_fToY, s.toY);
}

// Adds nothing, so the tables measure XMoveObj's own code.
class PlainMove final : public XMoveObj {};

// Velocity is updated first and the new value moves the object: in the jump, vh is 100 - 1600 *
// 0.03 = 52 and the height 10 + 52 * 0.03 = 11.56. In the landing, vh becomes -148 and the height
// 1 - 4.44, below 0, so height, vh and ah are all cleared. The result is 0 only when nothing
// moves.
const StepCase kSteps[] = {
    {"still", {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.03f, 0, {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"within tolerance counts as still",
     {5, 6, 0, 0.000005f, -0.000005f, 0, 0, 0.000009f, 0, 0, 0, 0}, 0.03f, 0,
     {5, 6, 0, 0.000005f, -0.000005f, 0, 0, 0.000009f, 0, 0, 0, 0}},
    {"velocity", {10, 20, 0, 100, -200, 0, 0, 0, 0, 0, 0, 0}, 0.03f, 1, {13, 14, 0, 100, -200, 0, 0, 0, 0, 0, 0, 0}},
    {"acceleration before position", {0, 0, 0, 0, 0, 0, 1000, 500, 0, 0, 0, 0}, 0.1f, 1,
     {10, 5, 0, 100, 50, 0, 1000, 500, 0, 0, 0, 0}},
    {"gravity on a jump", {0, 0, 10, 0, 0, 100, 0, 0, -1600, 0, 0, 0}, 0.03f, 1,
     {0, 0, 11.56f, 0, 0, 52, 0, 0, -1600, 0, 0, 0}},
    {"landing resets height, speed and gravity", {0, 0, 1, 0, 0, -100, 0, 0, -1600, 0, 0, 0}, 0.03f, 1,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"only gravity at height 0 lands again", {3, 4, 0, 0, 0, 0, 0, 0, -1600, 0, 0, 0}, 0.03f, 1,
     {3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"a move flag without speed is still", {0, 0, 0.00002f, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 0.03f, 0,
     {0, 0, 0.00002f, 0, 0, 0, 0, 0, 0, 1, 0, 0}},
    {"height just above tolerance stays airborne", {0, 0, 0, 0, 0, 0.001f, 0, 0, 0, 0, 0, 0}, 0.02f, 1,
     {0, 0, 0.00002f, 0, 0, 0.001f, 0, 0, 0, 0, 0, 0}},
    {"height within tolerance lands", {0, 0, 0, 0, 0, 0.0004f, 0, 0, 0, 0, 0, 0}, 0.02f, 1,
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"move short of the target", {0, 0, 0, 100, 0, 0, 0, 0, 0, 1, 10, 0}, 0.03f, 1,
     {3, 0, 0, 100, 0, 0, 0, 0, 0, 1, 10, 0}},
    {"landing on the target x from the left snaps y and ends",
     {7, 2, 0, 12, 10, 0, 0, 8, 0, 1, 10, 9}, 0.25f, 1, {10, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"crossing the target y from below ends", {0, 0, 0, 10, 100, 0, 0, 0, 0, 1, 50, 2}, 0.03f, 1,
     {50, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"crossing from the right ends", {12, 0, 0, -100, 0, 0, 0, 0, 0, 1, 10, 0}, 0.03f, 1,
     {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"move with no plane speed ends in place", {4, 5, 2, 0, 0, 50, 0, 0, 0, 1, 10, 10}, 0.03f, 1,
     {4, 5, 3.5f, 0, 0, 50, 0, 0, 0, 0, 0, 0}},
    {"slow-motion step", {0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0}, 0.006f, 1, {0.6f, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0}},
};

TEST(XMoveObj, RunMoveTable) {
    // A move ends as soon as one axis reaches its target, and then both snap to it. Crossing y
    // from below, the step gives (0.3, 3): y has passed 2, so x jumps to 50 as well. Ending this
    // way clears velocity, acceleration, flag and target. The height tolerance lies between 0.0004
    // * 0.02 = 0.000008, which lands, and 0.001 * 0.02 = 0.00002, which stays in the air.
    for (const StepCase& c : kSteps) {
        PlainMove obj;
        Load(obj, c.before);
        EXPECT_EQ(obj.RunMove(c.dt), c.result) << c.name;
        ExpectState(obj, c.after, c.name);
    }
}

TEST(XMoveObj, ScaleAppliesToPlaneDisplacementOnly) {
    PlainMove obj;
    obj.m_fScaleX = 0.5f;
    obj.m_fScaleY = 2.0f;
    // Each axis would move 100 * 0.1 = 10. The scales turn that into 5 and 20, while the height
    // goes from 1 to 11 and the velocities stay as they were.
    Load(obj, {0, 0, 1, 100, 100, 100, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(obj.RunMove(0.1f), 1);
    ExpectState(obj, {5, 20, 11, 100, 100, 100, 0, 0, 0, 0, 0, 0}, "scaled");
}

// The expected state is the one right after MoveTo, before any step has run.
struct MoveToCase {
    const char* name;
    float x, y, speed;
    MoveState after;
};

TEST(XMoveObj, MoveToTable) {
    // Every case starts at (10, 10) with velocity (7, 8) and acceleration (1, 2).
    const MoveState start = {10, 10, 0, 7, 8, 0, 1, 2, 0, 0, 0, 0};
    // The speed is split along the direction: (3, 4) has length 5, so 50 becomes (30, 40).
    // Acceleration is not touched. The last case is (0.3, 0.4), a distance of 0.5: the target is
    // stored, but no move starts and the old velocity remains.
    const MoveToCase cases[] = {
        {"3-4-5 move", 13, 14, 50, {10, 10, 0, 30, 40, 0, 1, 2, 0, 1, 13, 14}},
        {"backwards", 10, 0, 20, {10, 10, 0, 0, -20, 0, 1, 2, 0, 1, 10, 0}},
        {"zero speed does nothing", 20, 20, 0, start},
        {"speed within tolerance does nothing", 20, 20, 0.000001f, start},
        {"half a pixel keeps the target only", 10.3f, 10.4f, 50, {10, 10, 0, 7, 8, 0, 1, 2, 0, 0, 10.3f, 10.4f}},
    };
    for (const MoveToCase& c : cases) {
        PlainMove obj;
        Load(obj, start);
        obj.MoveTo(c.x, c.y, c.speed);
        ExpectState(obj, c.after, c.name);
    }
}

TEST(XMoveObj, MoveToArrivesAndStops) {
    PlainMove obj;
    obj.MoveTo(30, 40, 500);
    int steps = 0;
    // The limit ends the loop if the move never arrives.
    while (obj.m_byMoving && steps < 100) {
        obj.RunMove(0.03f);
        ++steps;
    }
    // Velocity is (300, 400), so the fourth step would reach (36, 48) and is snapped back to the
    // target.
    EXPECT_EQ(steps, 4);  // 15 pixels a step over 50
    EXPECT_FLOAT_EQ(obj.m_fX, 30);
    EXPECT_FLOAT_EQ(obj.m_fY, 40);
    EXPECT_EQ(obj.RunMove(0.03f), 0);
}

TEST(XMoveObj, SharedStatics) {
    EXPECT_FLOAT_EQ(XMoveObj::m_ofGravity, -1600.0f);
    EXPECT_FLOAT_EQ(XMoveObj::m_ofMovScale, 0.0f);
    PlainMove obj;
    EXPECT_FLOAT_EQ(obj.m_fScaleX, 1.0f);
    EXPECT_FLOAT_EQ(obj.m_fScaleY, 1.0f);
}

}  // namespace
