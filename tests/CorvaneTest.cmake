# corvane_add_test(<name> SOURCES <files...> LIBS <libs...> [ENV <VAR=value...>] [LABELS <labels...>])
# corvane_add_test(<name> PROGRAM <target> [ENV <VAR=value...>] [LABELS <labels...>])
# Builds one Qt Test program and registers it with CTest, headless, with a private HOME and
# XDG_RUNTIME_DIR and a fixed locale (which ENV may override). LIBS names what the test needs:
# the layer it tests (corvane_core, corvane_platform, corvane_gui), or corvane_test_support for
# the main window with fake services. Every test sees the shared constants (TestConstants.h).
# With PROGRAM, registers another run of a test program built before (for example under another
# locale) without building it again.
function(corvane_add_test name)
  cmake_parse_arguments(T "" "PROGRAM" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  if(T_PROGRAM)
    set(program ${T_PROGRAM})
  else()
    set(program ${name})
    if(NOT T_LIBS)
      message(FATAL_ERROR "corvane_add_test(${name}): name the libraries it needs with LIBS")
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} corvane_test_common Qt6::Test)
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E env
           HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.home
           XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name}.run
           XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.home/.config
           QT_QPA_PLATFORM=offscreen LC_ALL=en_GB.UTF-8 LANG=en_GB.UTF-8 ${T_ENV}
           ${CMAKE_COMMAND} -DDIR1=${CMAKE_CURRENT_BINARY_DIR}/${name}.home
                            -DDIR2=${CMAKE_CURRENT_BINARY_DIR}/${name}.run
                            -DPROGRAM=$<TARGET_FILE:${program}>
                            -P ${PROJECT_SOURCE_DIR}/tests/RunInPrivateDirs.cmake)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS "${T_LABELS}")
endfunction()
