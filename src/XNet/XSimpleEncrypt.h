#pragma once
// The scramble of every body sent to the game server: each group of four
// bytes negated and reversed, the last odd bytes negated in place. Applying
// it twice gives the bytes back, so the server undoes it the same way.

// Scrambles `len` bytes at `buf` in place (nothing when len <= 0); returns buf.
char* XSimpleEncrypt(char* buf, int len);
