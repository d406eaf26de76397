#pragma once
// The keyless scramble of XML files and data tables: the file starts with the
// marker "XENC", and every byte at an even index of what follows is replaced by
// its two's-complement negation. Negating twice gives the byte back, so the same
// call scrambles and de-scrambles.
#include <cstddef>

namespace eng {

inline constexpr unsigned char kXencMarker[4] = {'X', 'E', 'N', 'C'};
inline constexpr size_t kXencMarkerSize = sizeof kXencMarker;

// Whether the data begins with the marker.
bool xencIsMarked(const unsigned char* data, size_t size);

// Negates the bytes at even indexes of a payload (the data after the marker).
void xencDescramble(unsigned char* data, size_t size);

// When the data is marked: de-scrambles the payload in place and moves data and
// size past the marker; returns whether it did.
bool xencUnwrap(unsigned char*& data, size_t& size);

}  // namespace eng
