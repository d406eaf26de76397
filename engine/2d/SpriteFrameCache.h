#pragma once
// The engine's sprite-frame cache: frames by name, filled from sprite sheets (a
// property list naming a texture and the frames cut from it, see PlistValue).
//
// One cache is the engine's: getInstance() gives the installed one, or the
// engine's own (made on first use, kept). The game installs a derived cache
// with setInstance() and overrides addSpriteFramesWithFile(plist), the load of
// a sheet from a file, so that every sheet load of the engine, the game and the
// scripts goes through it; the protected steps below are the pieces that load
// is made of. The purge of the director empties the current cache.
//
// Sheets: the root dictionary holds "frames" (a dictionary of frame name to
// frame dictionary) and optionally "metadata" with "textureFileName". A frame
// dictionary is read in the first of these forms whose key it has:
//   "frame"        "{{x,y},{w,h}}"; "offset" "{x,y}"; "sourceSize" "{w,h}";
//                  "rotated" boolean (missing: false)
//   "textureRect"  the same with "spriteOffset", "spriteSourceSize" and
//                  "textureRotated"
//   "x"            numbers "x", "y", "width", "height", "offsetX", "offsetY",
//                  "originalWidth", "originalHeight" (missing: 0)
// Offsets and sizes that are missing default to none and the frame's own size.
// A sheet is taken whole or not at all: any frame without a name, that does not
// read, has a negative or non-finite value or lies outside the texture's content
// makes the sheet refused (a log line names the sheet, the frame and the reason)
// and nothing of it is added.
//
// GL thread only (the description itself may be read on any thread).
#include <cstddef>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/base/Types.h"

namespace eng {

class PlistValue;
class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    // The installed cache, or the engine's own.
    static SpriteFrameCache* getInstance();
    // Installs a cache (not owned; it must outlive its installation); null goes
    // back to the engine's own.
    static void setInstance(SpriteFrameCache* cache);

    SpriteFrameCache();
    // Releases every frame; uninstalls itself.
    virtual ~SpriteFrameCache();
    SpriteFrameCache(const SpriteFrameCache&) = delete;
    SpriteFrameCache& operator=(const SpriteFrameCache&) = delete;

    // Loads a sheet once: a sheet already loaded is left alone. The description
    // is read through the dictionary reader; its texture (textureFilePath) comes
    // from the texture cache. A NULL name, a missing or malformed description, a
    // texture that does not load, or a refused sheet: a log line, nothing added,
    // the sheet not marked loaded.
    virtual void addSpriteFramesWithFile(const char* plist);
    // The same with the texture named by the caller (not marked loaded: the
    // caller decides the texture).
    void addSpriteFramesWithFile(const char* plist, const char* textureFile);
    void addSpriteFramesWithFile(const char* plist, Texture2D* texture);

    // The frames of a read description, cut from the texture; `sheetName` only
    // names the sheet in log lines. True when added, false (logged, nothing
    // added) for a NULL texture, a description without "frames" or a refused
    // sheet. A name already cached is replaced.
    bool addSpriteFramesWithDictionary(const PlistValue& description, Texture2D* texture, const char* sheetName);
    // Caches the frame under the name (retained; one cached before is released).
    // NULL or empty name, NULL frame: nothing.
    void addSpriteFrame(SpriteFrame* frame, const char* name);
    // NULL when no frame has the name (no log line: callers say what they
    // missed).
    SpriteFrame* spriteFrameByName(const char* name) const;
    size_t getSpriteFrameCount() const { return m_aFrames.size(); }

    void removeSpriteFrameByName(const char* name);
    // Every frame named by the sheet (read again); the sheet is forgotten.
    void removeSpriteFramesFromFile(const char* plist);
    // Every frame cut from the texture.
    void removeSpriteFramesFromTexture(Texture2D* texture);
    // Frames that only the cache still holds.
    void removeUnusedSpriteFrames();
    // Everything, and every sheet is forgotten (the purge runs this).
    void removeSpriteFrames();

    bool isSheetLoaded(const char* plist) const;

    // The texture file of a sheet: "metadata"/"textureFileName" relative to the
    // sheet's folder; without one, the sheet's name with its last extension
    // replaced by ".png" (logged as the texture tried). "" (logged) for a
    // texture name that is absolute or would leave its root.
    static std::string textureFilePath(const PlistValue& description, const char* plist);

protected:
    // Records the sheet as loaded.
    void markSheetLoaded(const char* plist);
    // Reads the description (logged on failure) and adds its frames cut from
    // the texture; true when added.
    bool addFramesOfFile(const char* plist, Texture2D* texture);

private:
    // Frame dictionary to frame values, or false with the reason in `why`.
    struct FrameValues;
    static bool readFrame(const PlistValue& frame, FrameValues& out, const char*& why);
    static bool checkFrame(const FrameValues& frame, const Size& texture, const char*& why);
    // Releases and drops the frames the test picks; true when any went.
    template <class Test>
    bool removeFramesWhere(Test test);

    std::unordered_map<std::string, SpriteFrame*> m_aFrames;
    std::set<std::string> m_aLoadedFiles;
};

}  // namespace eng
