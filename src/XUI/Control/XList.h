#pragma once
// The list: children in one column from the top down, or in one row from the
// left. It keeps running totals of its content as children come and go, so
// its size follows them (never below the minimum); it may hold at most a
// number of children, dropping the oldest for a new one, and may keep the
// children it drops instead of cleaning them up. Chat lines, mail, tabs.
//
// The totals are counted for every child offered, linked or not, and taken
// off by each child's size when it leaves: a child that changed size in
// between, or was refused, leaves them off. Scripts set everything.
#include <cstdint>

#include "XUI/Control/XContainerWindow.h"
#include "XUI/Control/XPooledWindow.h"

class XList;

template <>
struct XMemPoolBlock<XList> {
    static constexpr uint16_t value = 64;
};

class XList : public XPooledWindow<XList, XContainerWindow> {
public:
    static constexpr const char* kControlName = "XList";
    static constexpr const char* kSourceFile = __FILE__;
    static constexpr const char* kLuaCast = "ToList";
    static constexpr uint8_t VERTICAL = 0;
    static constexpr uint8_t HORIZONTAL = 1;
    static constexpr int32_t NO_LIMIT = -1;

    bool OnCreate() override;
    bool AddChild(XBaseWindow* child) override;
    bool AddToHead(XBaseWindow* child) override;
    bool InsertChild(XBaseWindow* after, XBaseWindow* item) override;
    // Cleaned up when the release flag is set.
    bool DelChild(XBaseWindow* child) override;
    void UpdatePosition() override;
    // The content totals, not the list's size.
    void GetChildSize(float& w, float& h) override;

    // Every child out (cleaned up when the release flag is set); back to the
    // minimum size and no content.
    void Clear();

    uint8_t m_byRelease;     // a child taken out is cleaned up
    uint8_t m_byStyle;       // VERTICAL or HORIZONTAL
    int32_t m_nMaxChild;     // a full list drops its head for a new child; NO_LIMIT
    float m_fChildW;         // content totals
    float m_fChildH;

private:
    // Makes room, counts the child in and grows to the content; then `link`
    // links it.
    template <class LinkFn>
    bool Add(XBaseWindow& child, LinkFn link);
};
