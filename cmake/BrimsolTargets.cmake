# SPDX-FileCopyrightText: 2024 The Brimsol developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared settings for every target of the project.

# Warnings for one target; errors as well when BRIMSOL_WERROR is on (the release and sanitize
# presets, which developers and CI build, turn it on; run and system, which users and packagers
# build, do not).
function(brimsol_set_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion
                                           -Wshadow -Wnon-virtual-dtor -Wold-style-cast)
  if(BRIMSOL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# One static library of the project: include root is the repository root, warnings on.
function(brimsol_add_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
  brimsol_set_warnings(${target})
endfunction()

# Every test carries the label of its group, so that one group can run alone (ctest -L unit):
#   unit     no display, quick
#   gui      widgets on Qt's offscreen platform, in process
#   e2e      the real program under Xvfb
#   package  the Debian package, installed with dpkg
set(BRIMSOL_TEST_LABELS unit gui e2e package)

# Checks the label and records the test as labelled.
function(brimsol_check_test_label name label)
  if(NOT label IN_LIST BRIMSOL_TEST_LABELS)
    message(FATAL_ERROR "test ${name}: LABEL must be one of ${BRIMSOL_TEST_LABELS}, not '${label}'")
  endif()
  set_property(GLOBAL APPEND PROPERTY BRIMSOL_LABELLED_TESTS ${name})
endfunction()

# One test that runs a command (a script, a program of the system), with its group's label.
#   brimsol_add_test(NAME test_name LABEL e2e COMMAND bash script.sh arg... [PROPERTIES TIMEOUT 60 ...])
function(brimsol_add_test)
  cmake_parse_arguments(ARG "" "NAME;LABEL" "COMMAND;PROPERTIES" ${ARGN})
  brimsol_check_test_label(${ARG_NAME} "${ARG_LABEL}")
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_COMMAND})
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS ${ARG_LABEL} ${ARG_PROPERTIES})
endfunction()

# Fails the configuration when a test in the folders under `dir` was registered with add_test
# instead of one of the functions here, so without a group label. (GoogleTest cases are listed
# at test time; brimsol_add_gtest labels them.)
function(brimsol_check_every_test_labelled dir)
  get_property(tests DIRECTORY "${dir}" PROPERTY TESTS)
  get_property(labelled GLOBAL PROPERTY BRIMSOL_LABELLED_TESTS)
  foreach(test IN LISTS tests)
    if(NOT test IN_LIST labelled)
      message(FATAL_ERROR "test ${test} has no group label; register it with brimsol_add_test (cmake/BrimsolTargets.cmake)")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    brimsol_check_every_test_labelled("${subdirectory}")
  endforeach()
endfunction()

# One GoogleTest program registered with CTest, one CTest entry per test case; LABEL defaults
# to unit.
#   brimsol_add_gtest(NAME test_name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABEL gui])
function(brimsol_add_gtest)
  cmake_parse_arguments(ARG "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  brimsol_check_test_label(${ARG_NAME} "${ARG_LABEL}")
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  brimsol_set_warnings(${ARG_NAME})
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS ${ARG_LABEL})
endfunction()

# One Qt Test program registered with CTest, run on the offscreen platform, labelled gui. A
# program whose test class is a Qt object turns AUTOMOC on for itself.
#   brimsol_add_qttest(NAME test_name SOURCES a.cpp LIBS lib1)
function(brimsol_add_qttest)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} Qt6::Test)
  brimsol_set_warnings(${ARG_NAME})
  brimsol_check_test_label(${ARG_NAME} gui)
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
  set_tests_properties(${ARG_NAME} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS gui)
endfunction()
