#pragma once
// The root of what the director runs. It positions by its origin (ignores its
// anchor point), has the anchor point (0.5, 0.5) and, after init, the director's
// window size as content size.
#include "engine/2d/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();

    Scene();

    // Content size = the director's window size.
    bool init() override;
    // Transitions (scenes that move from one scene to another) answer true; the
    // director's scene switch treats them apart.
    virtual bool isTransition() const { return false; }
};

}  // namespace eng
