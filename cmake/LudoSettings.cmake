# Checks and compiles in a settings file: a JSON object whose members are all strings.
#
#   ludo_check_settings(<file>)
#     Stops with a fatal error naming the file when the game's JSON parser would reject it
#     or a member is not a string.
#   ludo_embed_settings(<file> <output.cpp> <function>)
#     Checks <file>, then writes <output.cpp> defining std::string_view game::<function>()
#     that returns the file's bytes unchanged.
#
# As a script, `cmake -DLUDO_SETTINGS_CHECK=<file> -P LudoSettings.cmake` runs the check alone.
cmake_policy(VERSION 3.25)

set(LUDO_SETTINGS_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/../game/shared/built_in_settings.cpp.in)

function(_ludo_settings_fail file reason)
  message(FATAL_ERROR "Settings file ${file} is not a JSON object of strings: ${reason}")
endfunction()

function(ludo_check_settings file)
  if(NOT EXISTS "${file}" OR IS_DIRECTORY "${file}")
    _ludo_settings_fail("${file}" "there is no such file")
  endif()
  file(READ "${file}" hex HEX)
  # Every byte must be part of well-formed UTF-8 (a NUL byte would also cut the text short here).
  set(tail "[89ab].")
  set(utf8 "[0-7][1-9a-f]|[1-7]0|c[2-9a-f]${tail}|d.${tail}|e0[ab].${tail}|e[1-9a-cef]${tail}${tail}|ed[89].${tail}")
  string(APPEND utf8 "|f0[9ab].${tail}${tail}|f[1-3]${tail}${tail}${tail}|f48.${tail}${tail}")
  if(NOT hex MATCHES "^(${utf8})*$")
    _ludo_settings_fail("${file}" "it is not UTF-8 text or holds a NUL byte")
  endif()

  file(READ "${file}" json)
  if(hex MATCHES "^efbbbf")
    string(SUBSTRING "${json}" 3 -1 json)  # a byte order mark is allowed
  endif()
  string(JSON type ERROR_VARIABLE error TYPE "${json}")
  if(error)
    _ludo_settings_fail("${file}" "${error}")
  endif()
  if(NOT type STREQUAL "OBJECT")
    _ludo_settings_fail("${file}" "the top level is ${type}")
  endif()
  string(JSON count LENGTH "${json}")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON key MEMBER "${json}" ${i})
      string(JSON type TYPE "${json}" "${key}")
      if(NOT type STREQUAL "STRING")
        _ludo_settings_fail("${file}" "member \"${key}\" is ${type}")
      endif()
    endforeach()
  endif()

  # string(JSON) accepts comments, trailing commas, text after the object and control
  # characters inside strings; the game's parser accepts none of them. Reduce every string
  # to S and the rest must read {S:S,S:S}.
  string(ASCII 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 controls)
  string(REGEX REPLACE "\"([^\"\\\\${controls}]|\\\\[^${controls}])*\"" "S" shape "${json}")
  string(REGEX REPLACE "[ \t\r\n]" "" shape "${shape}")
  if(NOT shape MATCHES "^{(S:S(,S:S)*)?}$")
    string(REGEX MATCH "^{(}|(S:S,)*(S(:(S}?)?)?)?)" valid "${shape}")
    string(LENGTH "${valid}" at)
    string(SUBSTRING "${shape}" ${at} 1 found)
    if(found STREQUAL "\"")
      _ludo_settings_fail("${file}" "a string holds a control character")
    elseif(found STREQUAL "S")
      set(found "string")
    elseif(found STREQUAL "")
      set(found "end of the file")
    else()
      set(found "'${found}'")
    endif()
    _ludo_settings_fail("${file}" "unexpected ${found}; comments, trailing commas and text after the object are not JSON")
  endif()
endfunction()

function(ludo_embed_settings file output function)
  ludo_check_settings("${file}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
  # Every byte as a \x escape, so no text in the file can end the literal early.
  file(READ "${file}" hex HEX)
  string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
  string(REGEX REPLACE "(\\\\x..\\\\x..\\\\x..\\\\x..\\\\x..\\\\x..\\\\x..\\\\x..\\\\x..\\\\x..\\\\x..\\\\x..\\\\x..\\\\x..\\\\x..\\\\x..)"
         "\\1\"\n        \"" escaped "${escaped}")
  set(LUDO_SETTINGS_LITERAL "\"${escaped}\"")
  set(LUDO_SETTINGS_FUNCTION ${function})
  configure_file(${LUDO_SETTINGS_TEMPLATE} ${output} @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE AND DEFINED LUDO_SETTINGS_CHECK)
  ludo_check_settings("${LUDO_SETTINGS_CHECK}")
endif()
