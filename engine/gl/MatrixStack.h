#pragma once
// The GL matrix stacks as plain math: the model-view stack that node visits push
// and pop, and the projection stack the GL view loads for its design area. The
// drawing code multiplies projection top by model-view top for its MVP uniform.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Types.h"

namespace eng {

class MatrixStack {
public:
    // The two stacks of the GL thread.
    static MatrixStack& modelView();
    static MatrixStack& projection();

    // Starts with the identity on top.
    MatrixStack();

    // Copies the top onto the stack.
    void push();
    // Drops the top; the bottom matrix is never popped (an unbalanced pop is
    // logged and ignored).
    void pop();
    void loadIdentity();
    void load(const Mat4& matrix);
    // top = top * matrix.
    void multiply(const Mat4& matrix);
    const Mat4& top() const { return m_aStack.back(); }
    size_t depth() const { return m_aStack.size(); }
    // Changes whenever the top may have changed (held quads were given under
    // the projection of their version).
    uint32_t version() const { return m_dwVersion; }

private:
    std::vector<Mat4> m_aStack;
    uint32_t m_dwVersion = 0;
};

}  // namespace eng
