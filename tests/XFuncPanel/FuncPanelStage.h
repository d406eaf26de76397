#pragma once
// Function panels on the UI manager's stage, and Lua handlers that write down
// the ids of the events a window raises.
#include <gtest/gtest.h>

#include <string>

#include "../XUI/UIMangerStage.h"
#include "XUI/Control/XFuncPanel.h"

namespace xtest {

class FuncPanelStage : public UIMangerStage {
protected:
    FuncPanelStage() { run("heard = {}"); }

    // A shown function panel at (x, y, w, h), in `parent` or else on top of
    // UI layer `layer`; it goes back to its pool with the layers.
    static XFuncPanel* Panel(float x, float y, float w, float h, XBaseWindow* parent = nullptr, int layer = 0) {
        XBaseWindow* panel = Place(XFuncPanel::Create(), x, y, w, h, parent, layer);
        if (!panel) ADD_FAILURE() << "the function panel pool gave nothing";
        return static_cast<XFuncPanel*>(panel);
    }

    // Handlers of 151 and of the panel events filtered by `window` that
    // append "<id> " to heard[key].
    void Hear(const XBaseWindow* window, const std::string& key) {
        const std::string filter = std::to_string(reinterpret_cast<uintptr_t>(window));
        run("heard['" + key + "'] = ''");
        for (int id : {151, 185, 186, 187, 188, 189})
            run("RegEvent(" + std::to_string(id) + ", function() heard['" + key + "'] = heard['" + key + "'] .. '" +
                std::to_string(id) + " ' end, " + filter + ")");
    }
    // What heard[key] holds since the last call, "" for nothing.
    std::string Heard(const std::string& key) {
        const std::string text = eval("heard['" + key + "']");
        run("heard['" + key + "'] = ''");
        return text;
    }
};

}  // namespace xtest
