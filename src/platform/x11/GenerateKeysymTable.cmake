# Turns the exact keysym-to-Unicode pairs of X11/keysymdef.h (the lines whose
# comment starts "/* U+") into a sorted C++ table of {keysym, code point}.
# Approximate pairs ("/*(U+") are left out: typing must give the very character.
# Usage: cmake -DKEYSYMDEF=<keysymdef.h> -DOUTPUT=<file.inc> -P GenerateKeysymTable.cmake
file(STRINGS "${KEYSYMDEF}" lines REGEX "^#define XK_[A-Za-z0-9_]+ +0x[0-9a-fA-F]+ +/\\* U\\+[0-9A-Fa-f]+")
set(entries "")
foreach(line IN LISTS lines)
  string(REGEX MATCH "0x([0-9a-fA-F]+) +/\\* U\\+([0-9A-Fa-f]+)" _ "${line}")
  set(sym "${CMAKE_MATCH_1}")
  set(ucs "${CMAKE_MATCH_2}")
  # Unicode keysyms (0x1000000 + code point) are computed, not listed.
  string(LENGTH "${sym}" len)
  if(len GREATER 6)
    continue()
  endif()
  # Pad so that the text sort below is a numeric sort.
  math(EXPR pad "8 - ${len}")
  string(SUBSTRING "00000000" 0 ${pad} zeros)
  string(TOLOWER "${zeros}${sym}" key)
  list(APPEND entries "${key}:${ucs}")
endforeach()
list(SORT entries)
list(REMOVE_DUPLICATES entries)
set(body "")
set(previous "")
foreach(entry IN LISTS entries)
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 sym)
  list(GET parts 1 ucs)
  # Keep the first code point of a keysym that is listed twice.
  if(sym STREQUAL previous)
    continue()
  endif()
  set(previous "${sym}")
  string(APPEND body "    {0x${sym}, 0x${ucs}},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from X11/keysymdef.h by GenerateKeysymTable.cmake.\n${body}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
