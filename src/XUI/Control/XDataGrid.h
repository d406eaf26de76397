#pragma once
// The paged grid: children in rows of `columns`, `rows` rows to a page, pages
// side by side from left to right, rows hanging from the grid's top edge. The
// grid grows to hold them, sized by its first child. Bags, shops, friends.
#include <cstdint>

#include "XUI/Control/XContainerWindow.h"
#include "XUI/Control/XPooledWindow.h"

class XDataGrid;

template <>
struct XMemPoolBlock<XDataGrid> {
    static constexpr uint16_t value = 64;
};

class XDataGrid : public XPooledWindow<XDataGrid, XContainerWindow> {
public:
    static constexpr const char* kControlName = "XDataGrid";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToDataGrid";

    bool OnCreate() override;
    // Each child lays itself out first; the grid is laid out again.
    bool AddChild(XBaseWindow* child) override;
    bool AddToHead(XBaseWindow* child) override;
    bool InsertChild(XBaseWindow* after, XBaseWindow* item) override;
    // A child taken out is cleaned up.
    bool DelChild(XBaseWindow* child) override;
    void UpdatePosition() override;
    // The common attributes, then the element's size as the minimum and the
    // required `colum`, `row` and `page`.
    bool InitByXml(tinyxml2::XMLElement* element) override;
    // The grid's size as it is.
    void GetChildSize(float& w, float& h) override;

    // Every child cleaned up; back to the minimum size.
    void Clear();

    uint32_t m_dwColum;
    uint32_t m_dwRow;
    uint32_t m_dwPage;   // 0: no layout

private:
    // The child lays itself out, then `link` links it; the grid is marked.
    template <class LinkFn>
    bool Adopt(XBaseWindow& child, LinkFn link);
    // The first child's size sets the grid's.
    void Fit(uint64_t qwPerPage, float cw, float ch);
};
