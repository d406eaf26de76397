/*
 * Holds the model-view and projection stacks, each a vector that never becomes empty, with a
 * version that lets the quad renderer notice a changed projection.
 */
#include "engine/gl/MatrixStack.h"

#include "engine/base/Log.h"

namespace eng {

MatrixStack& MatrixStack::modelView() {
    static MatrixStack stack;
    return stack;
}

MatrixStack& MatrixStack::projection() {
    static MatrixStack stack;
    return stack;
}

MatrixStack::MatrixStack() : m_aStack(1) {}

void MatrixStack::push() {
    // The version stays as it is, because the new top equals the old one.
    const Mat4 top = m_aStack.back();
    m_aStack.push_back(top);
}

void MatrixStack::pop() {
    if (m_aStack.size() <= 1) {
        log("MatrixStack::pop: unbalanced pop ignored");
        return;
    }
    m_aStack.pop_back();
    ++m_dwVersion;
}

void MatrixStack::loadIdentity() { load(Mat4::identity()); }

void MatrixStack::load(const Mat4& matrix) {
    m_aStack.back() = matrix;
    ++m_dwVersion;
}

void MatrixStack::multiply(const Mat4& matrix) {
    // With the new matrix on the right, it acts on points before the transforms already there.
    m_aStack.back() = m_aStack.back() * matrix;
    ++m_dwVersion;
}

}  // namespace eng
