#pragma once
// The stage of the grid and list tests: the window stage with grids and lists
// from their pools, given back (with whatever they hold) after the test, and
// readers of where the children were put.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "XUI/Control/XDataGrid.h"
#include "XUI/Control/XList.h"
#include "XUI/WindowStage.h"

namespace xtest {

using Place = std::pair<float, float>;

class ContainerStage : public WindowStage {
protected:
    ~ContainerStage() override {
        for (XBaseWindow* container : m_aContainers) container->Cleanup();
    }

    // A shown w x h grid or list, from its pool.
    XDataGrid* MakeGrid(float w = 0.0f, float h = 0.0f) { return Track<XDataGrid>(w, h); }
    XList* MakeList(float w = 0.0f, float h = 0.0f) { return Track<XList>(w, h); }

    // `count` shown w x h plain windows added to `parent`.
    std::vector<XBaseWindow*> Fill(XBaseWindow* parent, int count, float w, float h) {
        std::vector<XBaseWindow*> children;
        for (int i = 0; i < count; ++i) children.push_back(Make(0, 0, w, h, parent));
        return children;
    }

    // The children's places, head to tail.
    static std::vector<Place> Places(const XBaseWindow& parent) {
        std::vector<Place> places;
        for (const XBaseWindow* child = parent.m_pHead; child; child = child->m_pLinkNext)
            places.emplace_back(child->m_fX, child->m_fY);
        return places;
    }

    static Place SizeOf(XBaseWindow& window) {
        Place size;
        window.GetSize(size.first, size.second);
        return size;
    }

    // A drawn frame lays a marked container out; nothing here draws pixels.
    static void Draw(XBaseWindow& window) { window.OnDraw(0.0f, 0.0f, 1.0f, 255); }

private:
    template <class T>
    T* Track(float w, float h) {
        T* container = static_cast<T*>(T::Create());
        if (!container) {
            ADD_FAILURE() << "the pool gave nothing";
            return nullptr;
        }
        container->SetSize(w, h);
        container->ShowWindow(true);
        m_aContainers.push_back(container);
        return container;
    }

    std::vector<XBaseWindow*> m_aContainers;
};

}  // namespace xtest
