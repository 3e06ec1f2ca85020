# Helpers that give every folder of src/, tests/, bench/ and fuzz/ the same shape.
# Sources are picked up by folder, so adding a file needs no edit here.

# vantorel_library(<folder> [DEPS <targets>...])
# Builds src/<folder>/*.cpp into the static library vantorel_<folder>.
function(vantorel_library folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(NOT sources)
    return()
  endif()
  add_library(vantorel_${folder} STATIC ${sources})
  set_property(GLOBAL APPEND PROPERTY VANTOREL_PLAYER_BINARIES vantorel_${folder})
  target_include_directories(vantorel_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep} OR dep MATCHES "::")
      target_link_libraries(vantorel_${folder} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()

# vantorel_room(<room> [DEPS <rooms>...] [PRIVATE_DEPS <targets>...])
# Builds src/platform/<room>/*.cpp (not recursive) into vantorel_platform_<room>. DEPS are the
# lower rooms it builds on (linked PUBLIC); PRIVATE_DEPS are the third-party libraries it uses,
# which higher folders never see.
function(vantorel_room room)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/platform/${room}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/platform/${room}/*.h)
  add_library(vantorel_platform_${room} STATIC ${sources})
  set_property(GLOBAL APPEND PROPERTY VANTOREL_PLAYER_BINARIES vantorel_platform_${room})
  target_include_directories(vantorel_platform_${room} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(vantorel_platform_${room} PUBLIC vantorel_platform_${dep})
  endforeach()
  target_link_libraries(vantorel_platform_${room} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# vantorel_test(<folder> [PLAIN] [DEPS <targets>...])
# Builds tests/<folder>/*.cpp against vantorel_<folder> (a "/" in the folder becomes "_") and
# the shared test main; PLAIN takes the main without Qt, for folders that never touch it. DEPS
# are further libraries the tests themselves use.
function(vantorel_test folder)
  cmake_parse_arguments(ARG "PLAIN" "" "DEPS" ${ARGN})
  set(main vantorel_test_main)
  if(ARG_PLAIN)
    set(main vantorel_test_main_plain)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  # Tests in an x11/ subfolder need a real X server: they form a binary of their own, labelled
  # x11, whose main skips them when no X display is there.
  file(GLOB x11_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/x11/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/x11/")
  string(REPLACE "/" "_" name ${folder})
  if(NOT sources OR NOT TARGET vantorel_${name})
    return()
  endif()
  if(x11_sources)
    add_executable(tests_${name}_x11 ${x11_sources})
    target_link_libraries(tests_${name}_x11 PRIVATE vantorel_${name} vantorel_test_main_x11
                          ${ARG_DEPS})
    target_compile_definitions(tests_${name}_x11 PRIVATE
                               VANTOREL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
    gtest_discover_tests(tests_${name}_x11 DISCOVERY_MODE PRE_TEST PROPERTIES LABELS x11)
  endif()
  add_executable(tests_${name} ${sources})
  set_property(GLOBAL APPEND PROPERTY VANTOREL_PLAYER_BINARIES tests_${name})
  target_link_libraries(tests_${name} PRIVATE vantorel_${name} ${main} ${ARG_DEPS})
  target_compile_definitions(tests_${name} PRIVATE
                             VANTOREL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(tests_${name} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# vantorel_write_player_binaries(<file>)
# Writes the paths of the binaries that make up the player, one a line: the libraries of src/
# and, until the player program exists, the test programs built from them. Call it once every
# target is defined.
function(vantorel_write_player_binaries file)
  get_property(targets GLOBAL PROPERTY VANTOREL_PLAYER_BINARIES)
  list(TRANSFORM targets REPLACE "(.+)" "$<TARGET_FILE:\\1>")
  list(JOIN targets "\n" lines)
  file(GENERATE OUTPUT ${file} CONTENT "${lines}\n")
endfunction()
