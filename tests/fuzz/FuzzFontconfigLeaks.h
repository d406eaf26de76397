#pragma once
// Fontconfig keeps what it loads for a font first asked for in pointers that
// the leak checker cannot follow; each new character of an input may be the
// first of a font, so those allocations are not counted against the input.
// Included by one source of each target that renders glyphs.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
