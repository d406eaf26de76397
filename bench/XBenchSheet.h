#pragma once
// The sheet the sprite benchmarks draw from: 64 x 64 pixels of 16 cells, each
// 16 x 16 and of its own colour, as an engine texture.
#include <memory>
#include <string>

#include "XImageWriter.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/gl/Texture2D.h"
#include "engine/io/Image.h"

namespace xbench {

constexpr int kSheetCells = 16;

// Cell i's rectangle: four cells a row.
inline eng::Rect SheetCell(int i) { return eng::Rect(float(i % 4 * 16), float(i / 4 * 16), 16, 16); }

// A new texture of the sheet (GL must be current), kept by the caller; null
// when it cannot be made.
inline eng::Texture2D* MakeSheetTexture() {
    std::string description = "size 64 64\n";
    for (int i = 0; i < kSheetCells; ++i)
        description += "block " + std::to_string(i % 4 * 16) + " " + std::to_string(i / 4 * 16) + " 16 16 " +
                       std::to_string(40 + i * 12) + " 120 " + std::to_string(255 - i * 10) + " 200\n";
    ximage::Image image;
    std::string png, error;
    if (!ximage::parseDescription(description, image, error) || !ximage::encodePng(image, png, error)) return nullptr;
    eng::Image decoded;
    auto texture = std::make_unique<eng::Texture2D>();
    if (!decoded.initWithImageData(png.data(), png.size()) || !texture->initWithImage(&decoded)) return nullptr;
    return texture.release();
}

// The name of cell i (taken modulo the cells) among frames named `prefix`<n>.
inline std::string SheetFrameName(const std::string& prefix, int i) {
    return prefix + std::to_string(i % kSheetCells);
}

// Every cell of the sheet's texture a frame of the engine's frame cache.
inline void AddSheetFrames(eng::Texture2D* texture, const std::string& prefix) {
    for (int i = 0; i < kSheetCells; ++i)
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(eng::SpriteFrame::create(texture, SheetCell(i)),
                                                              SheetFrameName(prefix, i).c_str());
}

}  // namespace xbench
