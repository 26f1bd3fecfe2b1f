# The configure-time check of the built-in settings, run on files it must reject and accept:
#   cmake -DLUDO_SETTINGS_SCRIPT=<cmake/LudoSettings.cmake> -DWORK_DIR=<dir> -P settings_check_test.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run_check name text)
  set(file ${WORK_DIR}/${name}.json)
  file(WRITE ${file} "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DLUDO_SETTINGS_CHECK=${file} -P ${LUDO_SETTINGS_SCRIPT}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")  # undo CMake's line wrapping
  set(file ${file} PARENT_SCOPE)
  set(result ${result} PARENT_SCOPE)
  set(output "${output}" PARENT_SCOPE)
endfunction()

function(expect_rejected name text reason)
  run_check(${name} "${text}")
  if(result EQUAL 0)
    message(SEND_ERROR "${name}: accepted")
  elseif(NOT output MATCHES "Settings file ${file} is not a JSON object of strings: .*${reason}")
    message(SEND_ERROR "${name}: the error does not name the file and '${reason}':\n${output}")
  endif()
endfunction()

function(expect_accepted name text)
  run_check(${name} "${text}")
  if(NOT result EQUAL 0)
    message(SEND_ERROR "${name}: rejected:\n${output}")
  endif()
endfunction()

string(ASCII 9 tab)
string(ASCII 233 latin1_e)

expect_rejected(unclosed [=[{"API_PATH": "https://a.example.com/"]=] "Missing ',' or '}'")
expect_rejected(empty "" "Syntax error")
expect_rejected(array [=[["API_PATH"]]=] "the top level is ARRAY")
expect_rejected(number [=[{"API_PATH": "x", "probeUrl": 80}]=] "member \"probeUrl\" is NUMBER")
expect_rejected(nested [=[{"API_PATH": {"url": "x"}}]=] "member \"API_PATH\" is OBJECT")
expect_rejected(null [=[{"ca_file": null}]=] "member \"ca_file\" is NULL")
expect_rejected(trailing_comma [=[{"API_PATH": "x",}]=] "unexpected '}'")
expect_rejected(comment [=[{"API_PATH": "x"} // the backend]=] "unexpected '/'")
expect_rejected(two_objects [=[{"API_PATH": "x"} {"probeUrl": "y"}]=] "unexpected '{'")
expect_rejected(closing_the_old_literal [=[{"API_PATH": "x"})ludo_settings"; int injected;]=] "unexpected '\\)'")
expect_rejected(raw_tab "{\"API_PATH\": \"a${tab}b\"}" "a string holds a control character")
expect_rejected(latin1 "{\"API_PATH\": \"caf${latin1_e}\"}" "not UTF-8")

expect_accepted(empty_object "{}")
expect_accepted(awkward_strings [=[{"a)ludo_settings\"": "b\\\"; c", "d": "\u00e9 ü ??= */"}]=])
