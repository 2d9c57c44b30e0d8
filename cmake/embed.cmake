# Writes OUT, a C++ source whose function `std::string_view NAME()` returns the bytes of the file IN.
# Run as a build step (cmake -DIN=... -DOUT=... -DNAME=... -P embed.cmake), so a change of IN rebuilds it.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
file(WRITE "${OUT}.tmp"
  "// Generated from ${IN} by cmake/embed.cmake: do not edit.\n"
  "#include <string_view>\n\n"
  "namespace {\nconst unsigned char kBytes[] = {${bytes}0};\n}  // namespace\n\n"
  "std::string_view ${NAME}() { return {reinterpret_cast<const char*>(kBytes), ${size}}; }\n")
file(RENAME "${OUT}.tmp" "${OUT}")
