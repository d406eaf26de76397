#pragma once
// Base of every object that receives resource-loader completions (sprites,
// batch nodes, textures, sheet records). A completion is a call of one of the
// object's member functions with the loader's slot number (or, for a texture
// reload, the address of the reload resource), always on the GL thread.
class XEventObj {
public:
    XEventObj() = default;
    virtual ~XEventObj();
};

// The form in which the loader keeps a completion handler.
using XEventFunc = void (XEventObj::*)(long);

// A handler of a derived class in that form, e.g.
//     loader->AddResLoad(0, this, xevent_selector(XSprite::ResHandle), path);
// The class must derive from XEventObj without `virtual`.
#define xevent_selector(SELECTOR) static_cast<XEventFunc>(&SELECTOR)
