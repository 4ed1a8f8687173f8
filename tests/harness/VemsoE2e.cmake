# vemso_e2e_test(NAME SCRIPT script.py [LABELS ...] [WRAP command ...] [ENV NAME=value ...]):
# a Python scenario run as root inside tests/harness/hermetic.sh (and inside WRAP, such as a
# throw-away keyring, when given), with the build settings and the shell's path in its
# environment, plus ENV.
# Include this file from any directory that registers such tests.
include_guard(GLOBAL)

set(VEMSO_HARNESS_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")

# The build settings, read back from the generated header so they are stated in one place only.
function(_vemso_build_setting out constant)
  file(READ ${CMAKE_BINARY_DIR}/generated/build_config.h header)
  if(NOT header MATCHES "${constant}\\[\\] =[ \t\r\n]*\"([^\"]*)\"")
    message(FATAL_ERROR "${constant} not found in generated/build_config.h")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

function(vemso_e2e_test name)
  if(NOT VEMSO_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "SCRIPT" "LABELS;WRAP;ENV" ${ARGN})
  get_filename_component(script ${ARG_SCRIPT} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(env
    VEMSO_BUILD_DIR=${CMAKE_BINARY_DIR}
    PYTHONPATH=${VEMSO_HARNESS_DIR}
    PYTHONDONTWRITEBYTECODE=1
    "VEMSO_SHELL_BIN=$<$<TARGET_EXISTS:vemso-tarvo-quill>:$<TARGET_FILE:vemso-tarvo-quill>>"
    "VEMSO_HARNESS_GST_PLUGINS=$<$<TARGET_EXISTS:harness_capture_devices>:$<TARGET_FILE_DIR:harness_capture_devices>>"
    ${ARG_ENV})
  foreach(pair PLATFORM_DOMAIN:kPlatformDomain PLATFORM_HOST:kPlatformHost
               SUBSITE_HOST:kSubsiteHost SIGNIN_SERVICE:kSigninService APP_ID:kAppId
               PLATFORM_ORIGIN:kPlatformOrigin PANEL_ADDRESS:kPanelAddress)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 var)
    list(GET pair 1 constant)
    _vemso_build_setting(value ${constant})
    list(APPEND env "VEMSO_${var}=${value}")
  endforeach()
  add_test(NAME ${name}
    COMMAND ${VEMSO_HARNESS_DIR}/hermetic.sh ${ARG_WRAP} python3 ${script}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name} PROPERTIES
    LABELS "e2e;${ARG_LABELS}"
    ENVIRONMENT "${env}"
    TIMEOUT 600)
endfunction()
