#pragma once
// The rebuild of the game's GL resources after the GL context was lost and
// made again: every effect program, every screen sprite's render texture and
// every texture the game made (sheets, loader images, sprites' own files) come
// back in the same objects, so no node needs to be told. The game scene's tick
// runs it once per loss; the textures then refill over the frames that follow,
// XResLoader::_dwReloaded counting up to XResLoader::_dwReTotal. GL thread only.
class XGLRebuild {
public:
    static void Run();
};
