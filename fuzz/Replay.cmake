# The fuzz targets in the test suites: each target's LLVMFuzzerTestOneInput is built with a
# replay driver (fuzz/replay_main.cpp) instead of libFuzzer, with the suite's compiler and
# sanitizers, and a test per target replays its saved corpus, its regressions and the seeds
# made from the conformance files (scripts/fuzz_replay.sh), so a fixed fault cannot return
# unseen. Included by tests/CMakeLists.txt.
include(${CMAKE_CURRENT_LIST_DIR}/FuzzTargets.cmake)
zoruvu_fuzz_targets(zoruvu_fuzz_names)

add_library(zoruvu_fuzz_replay_main OBJECT ${CMAKE_CURRENT_LIST_DIR}/replay_main.cpp)
# The PNG and JPEG seeds of ole_picture, made by the libraries that read them.
add_executable(ole_picture_seeds ${CMAKE_CURRENT_LIST_DIR}/ole_picture_seeds.cpp)
target_include_directories(ole_picture_seeds PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(ole_picture_seeds PRIVATE zoruvu_image_encoders)

foreach(name ${zoruvu_fuzz_names})
  add_executable(${name}_replay ${CMAKE_CURRENT_LIST_DIR}/${name}_fuzz.cpp $<TARGET_OBJECTS:zoruvu_fuzz_replay_main>)
  zoruvu_fuzz_target_setup(${name}_replay)
  add_test(NAME fuzz_replay.${name}
    COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/fuzz_replay.sh $<TARGET_FILE:${name}_replay> ${name}
      $<TARGET_FILE:ole_picture_seeds>)
  # Huge claimed sizes are refused by the library or fail to allocate: the allocator gives
  # null, as libFuzzer's runs have it, instead of ending the test.
  set_tests_properties(fuzz_replay.${name} PROPERTIES TIMEOUT 600 ENVIRONMENT
    "ZORUVU_TESTDATA_DIR=${ZORUVU_TESTDATA_DIR};ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
endforeach()
