// Kept apart from the tests so that no caller inlines these.
#include "support/FailingNew.h"

#include <cstdlib>
#include <new>

size_t xtest::g_nFailFrom = 0;

void* operator new(size_t size) {
    if (xtest::g_nFailFrom && size >= xtest::g_nFailFrom) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
// The array forms too, so that every allocation pairs with its own release.
void* operator new[](size_t size) { return operator new(size); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
