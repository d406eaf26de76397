#pragma once
// An engine node whose scale sets go through a factor of its own (the pooled
// sprite's percentage, the batch node's divisor): each set is multiplied by
// ScaleFor, and a result equal to the current scale does not reach the engine.
// The combined set goes through the engine's own axis sets, so that the factor
// is applied once.
#include "XBase/XCatch.h"

template <class Base>
class XScaledNode : public Base {
public:
    void setScale(float scale) override {
        try {
            const float value = ScaleFor(scale);
            if (value == Base::getScaleX() && value == Base::getScaleY()) return;
            SetEngineScale(value);
        } catch (...) {
            X_LOG_CATCH();
        }
    }
    void setScaleX(float scale) override {
        try {
            const float value = ScaleFor(scale);
            if (value != Base::getScaleX()) Base::setScaleX(value);
        } catch (...) {
            X_LOG_CATCH();
        }
    }
    void setScaleY(float scale) override {
        try {
            const float value = ScaleFor(scale);
            if (value != Base::getScaleY()) Base::setScaleY(value);
        } catch (...) {
            X_LOG_CATCH();
        }
    }

protected:
    // The scale that a set of `value` gives.
    virtual float ScaleFor(float value) const = 0;
    // Both axes, past the factor (the pool hand-outs reset with it).
    void SetEngineScale(float value) {
        Base::setScaleX(value);
        Base::setScaleY(value);
    }
};
