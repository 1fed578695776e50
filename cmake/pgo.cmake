# Profile-guided optimisation of the chip models (GCC only). With KELTO_PGO on, every family
# library is also compiled instrumented and linked into a plug-in of its own; a short training runs
# that plug-in's devices (the device benchmark's rows and the example programs, see
# cmake/pgo_train.cmake), and the library proper is compiled with the profile the run wrote. Functions the training never reached
# keep their usual optimisation (-fprofile-partial-training).
#
# All of it is part of the build graph: the library's objects depend on its profile's stamp, so a
# changed source rebuilds the instrumented copy, runs the training again and recompiles the model
# with the new profile. The stamp changes only when a profile's contents do; ccache hashes each
# object's profile data with the object.
option(KELTO_PGO "Optimise the chip models with the profile of a short training run (GCC)" OFF)
if(KELTO_PGO AND (NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR KELTO_SANITIZE
                  OR CMAKE_BUILD_TYPE STREQUAL "Debug"))
  message(STATUS "KELTO_PGO needs GCC and an optimised build without sanitizers: left off")
  set(KELTO_PGO OFF)
endif()

# The devices each deliverable's training runs, and the rows of the device benchmark
# (bench/device_cycle_bench.cpp, built against the instrumented plug-ins when Google Benchmark is
# there) that run them: the idle loop, the CRC example and the peripheral programs.
set(kelto_pgo_devices_kelto_a2 KeltoA-03)
set(kelto_pgo_devices_kelto_a1 KeltoA-05)
set(kelto_pgo_devices_kelto_b2 KeltoB-03)
set(kelto_pgo_devices_kelto_b1 KeltoB-01)
set(kelto_pgo_devices_kelto_b3 KeltoB-04)
set(kelto_pgo_rows_kelto_a2 "/KeltoA_0[13]")
set(kelto_pgo_rows_kelto_a1 "/KeltoA_05")
set(kelto_pgo_rows_kelto_b2 "/KeltoB_03")
set(kelto_pgo_rows_kelto_b1 "/KeltoB_01")
set(kelto_pgo_rows_kelto_b3 "/KeltoB_04")
if(KELTO_PGO AND KELTO_BENCH)
  find_package(benchmark QUIET)
endif()

# Compiles family library `target` (family_<x>_<deliverable>, complete when this is called) with the
# profile of its deliverable's training. Call it from the directory that creates `target`: the
# dependency of its sources on the profile is a source property of that directory (the
# instrumented copy lives in a directory of its own so that it does not wait for the profile).
function(kelto_pgo_optimise target)
  if(NOT KELTO_PGO)
    return()
  endif()
  string(REGEX REPLACE "^family_[a-z]_" "" kelto_pgo_deliverable ${target})
  if(NOT DEFINED kelto_pgo_devices_${kelto_pgo_deliverable})
    message(FATAL_ERROR "no training devices for ${kelto_pgo_deliverable}")
  endif()
  get_target_property(sources ${target} SOURCES)
  set(kelto_pgo_sources)
  set(plain_sources)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      list(APPEND kelto_pgo_sources ${source})
    else()
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND kelto_pgo_sources ${source})
      list(APPEND plain_sources ${source})
    endif()
  endforeach()
  set(kelto_pgo_target ${target})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_pgo)
  add_subdirectory(${PROJECT_SOURCE_DIR}/cmake/pgo ${dir})

  # -fprofile-correction: a few host-side functions' counts come out inconsistent with their
  # callers' (GCC then stops with "missing counts"); the heuristics smooth them over.
  set(flags -fprofile-use=${dir}/profile -fprofile-partial-training -fprofile-correction
      -Wno-missing-profile)
  target_compile_options(${target} PRIVATE ${flags})
  # Link-time optimisation of the plug-ins and benchmarks sees the same options.
  target_link_options(${target} INTERFACE ${flags})
  set_property(SOURCE ${plain_sources} APPEND PROPERTY OBJECT_DEPENDS ${dir}/profile.stamp)
  add_dependencies(${target} ${kelto_pgo_deliverable}_training)
endfunction()
