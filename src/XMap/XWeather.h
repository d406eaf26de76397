#pragma once
// The weather over the maps, in screen space: snow, driving snow or rain with
// splashes where drops land, and thunderstorm lightning (a jagged bolt of lines,
// a screen flash, a glow and sparks at the strike point). Every particle is a
// sprite made once, living in the batch node of its look, so that each layer is
// one draw and nothing is allocated while the weather runs. The camera's
// horizontal scroll moves the particles with the world; those that leave one
// side come back at the other. GL thread only.
#include <cstdint>

#include "XBase/XSingleton.h"

namespace eng {
class Sprite;
class SpriteBatchNode;
class Texture2D;
}  // namespace eng

// The three images of the weather (PNG, white with varying opacity), made at
// build time and embedded.
extern const unsigned char szDataSnow[];
extern const unsigned int szDataSnow_SIZE;
extern const unsigned char szDataRain[];
extern const unsigned int szDataRain_SIZE;
extern const unsigned char szDataBGRain[];
extern const unsigned int szDataBGRain_SIZE;

class XWeather : public XSingleton<XWeather> {
public:
    enum : uint8_t { STATE_FREE = 0, STATE_SNOW = 1, STATE_DRIVING = 2, STATE_DROP = 3, STATE_SPLASH = 4, STATE_SPARK = 5 };
    static constexpr unsigned WEATHER_SLOTS = 512;
    static constexpr unsigned LIGHTNING_SLOTS = 32;
    static constexpr unsigned SLOTS = WEATHER_SLOTS + LIGHTNING_SLOTS;
    static constexpr uint8_t BOLT_FRAMES = 8;

    // A particle: weather particles keep their height above the ground line
    // (the sprite's y is ground + height); a lightning particle with a non-zero
    // ground is a moving spark, the glow has 0.
    struct XParticle {
        uint8_t m_byState = STATE_FREE;
        int16_t m_shGround = 0;
        float m_fVx = 0.0f;  // pixels per second
        float m_fVy = 0.0f;
        eng::Sprite* m_pSprite = nullptr;  // owned
    };

    // The engine objects, empty; every sprite at y = -1.
    XWeather();
    ~XWeather() override;
    XWeather(const XWeather&) = delete;
    XWeather& operator=(const XWeather&) = delete;

    // 0 none, 1 snow, 2 driving snow, 3 rain; the same type again does nothing;
    // a type's first use builds its textures. Types above 3 are refused.
    void SetType(unsigned char type);
    // 0 off, else a bolt starts with chance 1 in `value` a tick; 0 also ends a
    // running bolt. The first call builds the lightning texture.
    void Lightning(unsigned short value);
    // One logic tick with the camera's horizontal scroll and the step in seconds.
    void Run(short scrollX, float step);
    // Lightning, flash and sparks, then the weather layers, over the map.
    void DrawFront();
    // The rain's ground splashes, drawn behind the map objects.
    void DrawSplashes();
    // Particles alive under rain: the splash layer is to be drawn.
    bool IsRaining() const { return m_wAlive && m_byType == STATE_DROP; }
    // One bolt from (x1, y1) to (x2, y2); its end is where the glow appears.
    void LightningTo(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2,
                     unsigned short size);
    // One bolt segment, halved with a displaced midpoint until it is short;
    // widths w1 at its start and w2 at its end.
    void DrawLightning(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2,
                       unsigned short size, float w1, float w2);
    // After a GL context loss: the lightning and the current type are built
    // again with the reloading flag set, so the textures are refilled in place
    // and the batch nodes keep their sprites.
    void Rebuild();

    // The snow image's bytes and length.
    static const unsigned char* GetDataSnow(unsigned long& size);

    uint8_t m_byType = 0;
    uint8_t m_byBuiltTypes = 0;                   // bit 0x80 >> t: the textures of type t are built
    eng::Texture2D* m_apTypeTex[4] = {};          // type 0's stays empty
    eng::SpriteBatchNode* m_apTypeBatch[4] = {};  // 512 each
    eng::Texture2D* m_pSplashTex = nullptr;
    eng::Texture2D* m_pLightningTex = nullptr;
    eng::SpriteBatchNode* m_pSplashBatch = nullptr;     // 512
    eng::SpriteBatchNode* m_pLightningBatch = nullptr;  // 32: glow and sparks
    XParticle m_astParticle[SLOTS];               // 0-511 weather, 512-543 lightning
    uint16_t m_wAlive = 0;                        // weather particles must be run
    uint16_t m_wLightning = 0;
    uint16_t m_wBoltX = 0;                        // where the next bolt ends
    uint16_t m_wBoltY = 0;
    uint8_t m_byBoltFrames = 0;                   // drawn frames left of the bolt
    uint8_t m_byBranches = 0;                     // side branches the bolt may still draw
    uint16_t m_wStrikeX = 0;                      // end of the last bolt drawn
    uint16_t m_wStrikeY = 0;
    uint8_t m_byLightningBuilt = 0;
    uint8_t m_bySparksAlive = 0;
    uint8_t m_byReloading = 0;                    // 255 while textures are rebuilt in place
    uint32_t m_dwRebuilds = 0;                    // rebuilds run, and builds made under the flag
    uint32_t m_dwBuiltReloading = 0;

private:
    // A build of textures: counted as made in place while the flag is set.
    void Built();
    // The texture from PNG bytes; false (logged) when they do not decode.
    static bool BuildTexture(eng::Texture2D* texture, const unsigned char* data, unsigned int size);
    // The batch node takes the texture, unless the textures are refilled in
    // place or it holds that texture already (its sprites stay then).
    bool SetUpBatch(eng::SpriteBatchNode* batch, eng::Texture2D* texture, unsigned capacity);
    // One draw, below n; a range without numbers (a screen too small) gives 0.
    static long Below(long n);
    // Past the left edge to the right one, past the right one to 0.
    static float Wrap(float x);
    // The sprite leaves the batch node it is in, if any.
    static void Leave(eng::Sprite* sprite);
    // The sprite leaves its batch node and joins another with its texture.
    static void Join(eng::Sprite* sprite, eng::SpriteBatchNode* batch, eng::Texture2D* texture);

    // Run's steps.
    void StartBolt();
    void RunSparks(short scrollX, float step);
    void FillSparks();
    void RunParticles(short scrollX, float step);
    // A weather particle in the air; x, h and o are its position and opacity.
    void Fly(XParticle& particle, float& x, float& h, int& o, short scrollX, float step);
    // A weather particle that landed: converted when it must be, and restarted.
    void Land(XParticle& particle, float& x, float& h, int& o);
    void RestartFlake(XParticle& particle, float& x, float& h, int& o, long vxBase, long vxRange, long vyBase,
                      long vyRange, long scales);
    void RestartDrop(XParticle& particle, float& x, float& h, int& o);

    // The bolt's pieces.
    void DrawBolt();
    static void DrawSegment(unsigned short x1, unsigned short y1, unsigned short x2, unsigned short y2, float w);
    static int Displaced(int a, int b, unsigned short size);
    void DrawBranch(int mx, int my, unsigned short x2, unsigned short y2, unsigned short h, float w);
};
