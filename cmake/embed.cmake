# Turns one table text into a C++ source file holding it as a constant
# string named after the file (data/words.txt -> data_words_txt) with its
# length. Run with -DINPUT=... -DOUTPUT=... -DNAME=...
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR length "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# Break the initializer into lines of 16 bytes so the file stays readable.
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n    " bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
    "// Generated from ${INPUT} at build time; do not edit.\n"
    "#include <cstddef>\n"
    "extern const char ${NAME}[];\n"
    "extern const std::size_t ${NAME}_len;\n"
    "const char ${NAME}[] = {\n    ${bytes}'\\0'};\n"
    "const std::size_t ${NAME}_len = ${length};\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
