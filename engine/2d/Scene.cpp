/*
 * Fixes the anchor settings on construction and takes the size from the director only in init.
 */
#include "engine/2d/Scene.h"

#include "engine/base/Director.h"

namespace eng {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

Scene::Scene() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Scene::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace eng
