# corvane_add_test(<name> SOURCES <files...> [LIBS <libs...>] [ENV <VAR=value...>] [LABELS <labels...>])
# Builds one Qt Test program and registers it with CTest, headless, with a private HOME and
# XDG_RUNTIME_DIR and a fixed locale (which ENV may override).
function(corvane_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/Fakes.cpp
                 ${PROJECT_SOURCE_DIR}/tests/support/Fakes.h)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE corvane_gui Qt6::Test ${T_LIBS})
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -E env
           HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.home
           XDG_RUNTIME_DIR=${CMAKE_CURRENT_BINARY_DIR}/${name}.run
           XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/${name}.home/.config
           QT_QPA_PLATFORM=offscreen LC_ALL=en_GB.UTF-8 LANG=en_GB.UTF-8 ${T_ENV}
           ${CMAKE_COMMAND} -DDIR1=${CMAKE_CURRENT_BINARY_DIR}/${name}.home
                            -DDIR2=${CMAKE_CURRENT_BINARY_DIR}/${name}.run
                            -DPROGRAM=$<TARGET_FILE:${name}>
                            -P ${PROJECT_SOURCE_DIR}/tests/RunInPrivateDirs.cmake)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS "${T_LABELS}")
endfunction()
