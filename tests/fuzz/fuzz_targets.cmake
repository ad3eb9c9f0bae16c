# Fuzz targets of the workbook readers. Every tests/fuzz/fuzz_<name>.cpp defines
# LLVMFuzzerTestOneInput and becomes
#  - in the ordinary test build: the program fuzz_regress_<name>, which feeds
#    every file of regressions/<name>/ and seeds/<name>/ through that function
#    once, registered with CTest, so an input that once crashed stays tested;
#  - with TARVELO_BUILD_FUZZ=ON under clang (tests/fuzz/CMakeLists.txt): the
#    libFuzzer program fuzz_<name>.
set(TARVELO_FUZZ_DIR ${CMAKE_SOURCE_DIR}/tests/fuzz)

# Names (<name> of fuzz_<name>.cpp) of all fuzz targets.
function(tarvelo_fuzz_names out)
  file(GLOB files CONFIGURE_DEPENDS ${TARVELO_FUZZ_DIR}/fuzz_*.cpp)
  set(names)
  foreach(f IN LISTS files)
    get_filename_component(stem ${f} NAME_WE)
    string(REGEX REPLACE "^fuzz_" "" name ${stem})
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

function(tarvelo_add_fuzz_regressions)
  tarvelo_fuzz_names(names)
  foreach(name IN LISTS names)
    set(target fuzz_regress_${name})
    add_executable(${target} ${TARVELO_FUZZ_DIR}/fuzz_${name}.cpp
      ${TARVELO_FUZZ_DIR}/tools/regression_main.cpp)
    target_link_libraries(${target} PRIVATE workbook)
    add_test(NAME ${target}
      COMMAND ${target} ${TARVELO_FUZZ_DIR}/regressions/${name} ${TARVELO_FUZZ_DIR}/seeds/${name})
    set_tests_properties(${target} PROPERTIES TIMEOUT 300)
  endforeach()
endfunction()
