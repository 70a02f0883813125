# GoogleTest from the system's sources, built with the same compiler and flags
# as the code under test.
set(TARVIK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest source tree")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
add_subdirectory(${TARVIK_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# The test programs' own units and GoogleTest are compiled with light
# optimisation: most of their compile time is code generation for the
# assertion macros, which full optimisation roughly doubles, while what they
# test (the libraries) keeps the tree's own flags. The sanitizers and
# warnings stay as they are. A debug build keeps -O0. GCC's -Og costs no
# more than -O0 and runs faster under Wine; clang's -Og is nearly its -O1
# pipeline, which with the sanitizers' instrumentation makes a test unit
# about three times dearer than -O0, so the clang tree compiles them -O0.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(tarvik_test_optimize_default -O0)
else()
  set(tarvik_test_optimize_default -Og)
endif()
set(TARVIK_TEST_OPTIMIZE ${tarvik_test_optimize_default} CACHE STRING "Optimisation of test units and GoogleTest in optimised builds")
function(tarvik_test_code target)
  if(TARVIK_TEST_OPTIMIZE)
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:${TARVIK_TEST_OPTIMIZE}>)
  endif()
endfunction()
foreach(framework gtest gtest_main gmock gmock_main)
  tarvik_test_code(${framework})
endforeach()

# TarvikUnity first: its batches of library units are made (deferred, at the
# end of configuring) before TarvikPrecompiled gives the *_win32 ones the
# <windows.h> header.
include(TarvikUnity)
include(TarvikPrecompiled)
include(TarvikPictureFixtures)

if(TARVIK_WINDOWS)
  set(TARVIK_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix the tests run in")
  set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tools/wine-run --prefix ${TARVIK_WINEPREFIX})
endif()

# The whole-program runs under Wine (tests/program/application) each hold a lock
# of their own, so they run side by side; a test that their load disturbs
# takes all of these locks and never runs beside any of them. A new program
# run adds its lock here, one per line.
set(TARVIK_PROGRAM_RUN_LOCKS
  program_run_new_user
  program_run_project_template
  program_run_managed_windows
  program_run_effect_editor
  program_run_effect_editor_rack
  program_run_browser
  program_run_local_menus
  program_run_surface_link
  program_run_toolbar_play
  program_run_new_project
  program_run_first_track
  program_run_event_list
  program_run_channels
  program_run_velocity
  program_run_curve
  program_run_content_panel
  program_run_start_page
  program_run_track_menu
  program_run_sound_event_dialog
  program_run_editor_keys
  program_run_track_header
  program_run_drop_file
  program_run_tracks_mouse
  program_run_notes_mouse
  program_run_format_lanes
  program_run_time_ruler
  program_run_inspector
  program_run_adjust_timing
  program_run_interfaces_dialog
  program_run_mixer
  program_run_embedded_editor
  program_run_toolbar_elements
  program_run_plugin_preset_file
  program_run_generic_editor
  program_run_pitch_editor
  program_run_track_tag_bar
  program_run_colors_dialog
  program_run_reverb_editor
  program_run_preferences_dialog
  program_run_interfaces_midi
  program_run_mixer_meters
  program_run_project_window
  program_run_rack_drags
  program_run_inspector_keys
)

# tarvik_test_suite(NAME [DISPLAY] DIRECTORY DIR LINKS...)
#   One test program per library, made of the test sources below DIR (the
#   same *_win32 / *_posix rule as the libraries): under Wine each process
#   start costs something, so a library's tests share one program and one
#   CTest entry. DISPLAY: in the windows tree the program opens real
#   windows, so it runs on a virtual X server with a Wine prefix of its own.
function(tarvik_test_suite name)
  cmake_parse_arguments(ARG "DISPLAY" "DIRECTORY" "LINKS" ${ARGN})
  tarvik_sources(sources ${ARG_DIRECTORY})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE tarvik_build_settings ${ARG_LINKS} GTest::gmock GTest::gtest_main)
  tarvik_test_code(${name})
  tarvik_use_test_framework_pch(${name})
  set_property(GLOBAL APPEND PROPERTY TARVIK_TEST_SUITES ${name})
  if(ARG_DISPLAY AND TARVIK_WINDOWS)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tools/wine-display-run
      --prefix ${CMAKE_BINARY_DIR}/wineprefix-${name} $<TARGET_FILE:${name}> --gtest_color=no)
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# tarvik_shared_test_source(NAME SOURCE FROM SUITE LINKS...)
#   A test source that more than one test program needs (SUITE's own glob
#   finds it): compiled once, as the object library NAME, which SUITE and
#   any other test program link.
function(tarvik_shared_test_source name source)
  cmake_parse_arguments(ARG "" "FROM" "LINKS" ${ARGN})
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PUBLIC tarvik_build_settings ${ARG_LINKS} GTest::gmock GTest::gtest)
  tarvik_test_code(${name})
  tarvik_use_test_framework_pch(${name})
  get_target_property(suite_sources ${ARG_FROM} SOURCES)
  list(REMOVE_ITEM suite_sources ${source})
  set_property(TARGET ${ARG_FROM} PROPERTY SOURCES ${suite_sources})
  target_link_libraries(${ARG_FROM} PRIVATE ${name})
endfunction()
