/*
 * Tracks the latest application object: a newer one takes over, and destroying an older one leaves
 * the newer registered.
 */
#include "engine/base/Application.h"

namespace eng {

Application* Application::s_pInstance = nullptr;

Application* Application::getInstance() { return s_pInstance; }

Application::Application() { s_pInstance = this; }

Application::~Application() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace eng
