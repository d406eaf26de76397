#pragma once
// The file-name tests that choose the loader type: 1 when `name` (of `len`
// bytes) ends in the suffix with at least one character before it, else 0.
// Letters match in either case; only the name is looked at, never the file.
int IsPng(const char* name, int len);   // ".png"
int IsJpg(const char* name, int len);   // ".jpg"
int IsJpeg(const char* name, int len);  // ".jpeg"
int IsXA8(const char* name, int len);   // ".xa8"
