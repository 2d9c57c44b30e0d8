# Run by cmake --install: writes the desktop entry HF_DESKTOP_OUT from HF_DESKTOP_IN, naming the
# executable as installed under this install's prefix (HF_DESKTOP_BINDIR below it).
set(exe "${CMAKE_INSTALL_PREFIX}/${HF_DESKTOP_BINDIR}/helicopter-factory")
# Exec takes the path as one quoted argument: inside the quotes ", `, $ and \ are escaped with a
# backslash, the backslashes once more as the value is a string, and % is doubled as a field code.
string(REPLACE "\\" "\\\\" quoted "${exe}")
string(REGEX REPLACE "([\"`$])" "\\\\\\1" quoted "${quoted}")
string(REPLACE "\\" "\\\\" quoted "${quoted}")
string(REPLACE "%" "%%" quoted "${quoted}")
set(HF_DESKTOP_EXEC "\"${quoted}\"")
string(REPLACE "\\" "\\\\" HF_DESKTOP_TRY_EXEC "${exe}")
configure_file("${HF_DESKTOP_IN}" "${HF_DESKTOP_OUT}" @ONLY)
