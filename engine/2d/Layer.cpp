/*
 * Keeps a layer's place in the director's touch and keypad dispatchers in step with its switches
 * and its time on stage. Off the stage the setters only record the switch, and onEnter() acts on
 * it; onExit() and the destructor take the layer out of both dispatchers.
 */
#include "engine/2d/Layer.h"

#include "engine/base/Director.h"

namespace eng {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

Layer::Layer() {
    // The position places the lower-left corner, while scale and rotation still work about the
    // centre.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Layer::~Layer() { unregisterAll(); }

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    m_bTouchEnabled = false;
    m_bAccelerometerEnabled = false;
    return true;
}

void Layer::onEnter() {
    // Registers the layer ahead of its children, which enter in Node::onEnter().
    if (m_bTouchEnabled) registerWithTouchDispatcher();
    if (m_bKeypadEnabled) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    unregisterAll();
    Node::onExit();
}

void Layer::unregisterAll() {
    // Both removals are made whatever the switches say, since a switch tells what is wanted, not
    // what is registered.
    Director* director = Director::getInstance();
    director->getTouchDispatcher()->removeDelegate(this);
    director->getKeypadDispatcher()->removeDelegate(this);
}

void Layer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_nTouchPriority, true);
}

void Layer::setTouchEnabled(bool enabled) {
    // Without this an unchanged switch would register a running layer a second time.
    if (enabled == m_bTouchEnabled) return;
    m_bTouchEnabled = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::setTouchPriority(int priority) { m_nTouchPriority = priority; }

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == m_bKeypadEnabled) return;
    m_bKeypadEnabled = enabled;
    if (!isRunning()) return;
    KeypadDispatcher* keypad = Director::getInstance()->getKeypadDispatcher();
    if (enabled)
        keypad->addDelegate(this);
    else
        keypad->removeDelegate(this);
}

bool Layer::ccTouchBegan(Touch*, Event*) { return false; }

void Layer::ccTouchMoved(Touch*, Event*) {}

void Layer::ccTouchEnded(Touch*, Event*) {}

void Layer::ccTouchCancelled(Touch*, Event*) {}

void Layer::keyBackClicked() {}

void Layer::keyMenuClicked() {}

}  // namespace eng
