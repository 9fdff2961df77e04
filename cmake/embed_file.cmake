# Turns one file into a C++ source that defines a byte array and its size, so that the
# program carries the file inside itself. Run with cmake -P:
#   -DINPUT=<file> -DOUTPUT=<file.cpp> -DSYMBOL=<name> [-DNAMESPACE=<ns>] [-DWITH_HEAD=ON]
# WITH_HEAD stores the file the way the program keeps its carried files: a 32-bit 1 and
# the 32-bit length, both little-endian, then the bytes.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR byte_count "${hex_length} / 2")
if(WITH_HEAD)
  math(EXPR length_hex "${byte_count}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${length_hex}" 2 -1 length_hex)
  string(LENGTH "${length_hex}" digits)
  while(digits LESS 8)
    string(PREPEND length_hex "0")
    string(LENGTH "${length_hex}" digits)
  endwhile()
  string(TOLOWER "${length_hex}" length_hex)
  # Little-endian: the lowest byte first.
  string(REGEX REPLACE "(..)(..)(..)(..)" "\\4\\3\\2\\1" length_le "${length_hex}")
  set(hex "01000000${length_le}${hex}")
  math(EXPR byte_count "${byte_count} + 8")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Break the initialiser into lines of 32 bytes so compilers and editors stay comfortable.
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){32})" "\\1\n" bytes "${bytes}")
if(NOT NAMESPACE)
  set(NAMESPACE tibbo::data)
endif()
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.\n#include <cstddef>\n#include <cstdint>\n\nnamespace ${NAMESPACE} {\nextern const std::uint8_t ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}Size;\nalignas(8) const std::uint8_t ${SYMBOL}[] = {\n${bytes}\n};\nconst std::size_t ${SYMBOL}Size = ${byte_count};\n}  // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
