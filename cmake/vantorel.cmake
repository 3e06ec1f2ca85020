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
  target_include_directories(vantorel_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep} OR dep MATCHES "::")
      target_link_libraries(vantorel_${folder} PUBLIC ${dep})
    endif()
  endforeach()
endfunction()

# vantorel_test(<folder>)
# Builds tests/<folder>/*.cpp against vantorel_<folder> and the shared test main.
function(vantorel_test folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources OR NOT TARGET vantorel_${folder})
    return()
  endif()
  add_executable(tests_${folder} ${sources})
  target_link_libraries(tests_${folder} PRIVATE vantorel_${folder} vantorel_test_main)
  target_compile_definitions(tests_${folder} PRIVATE
                             VANTOREL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(tests_${folder} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
