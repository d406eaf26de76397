# Script mode: writes the bytes of IN as a C++ array NAME (with NAME_SIZE, its
# length) into OUT, so that a file made at build time lives in the library.
#   cmake -DIN=file -DOUT=file.cpp -DNAME=symbol -P XcEmbed.cmake
file(READ ${IN} xc_hex HEX)
string(LENGTH "${xc_hex}" xc_digits)
math(EXPR xc_size "${xc_digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," xc_bytes "${xc_hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n    " xc_bytes "${xc_bytes}")
file(WRITE ${OUT}
     "// Made at build time from ${IN}.\n"
     "extern const unsigned char ${NAME}[] = {\n    ${xc_bytes}\n};\n"
     "extern const unsigned int ${NAME}_SIZE = ${xc_size};\n")
