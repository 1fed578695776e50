# The training run of one instrumented plug-in (cmake -P; see cmake/pgo/CMakeLists.txt): runs each
# device on the example programs through the test host and the device benchmark's rows of those
# devices (without the benchmark: the idle loop through the host), then copies each object's
# profile to the name the library proper's object looks it up by, and rewrites STAMP when any
# profile changed.
cmake_minimum_required(VERSION 3.20)

# Main-clock cycles of the idle loop per device: past the power-on start-up into the steady loop.
set(idle_cycles 20000)

# Profiles accumulate across runs: start from none.
file(GLOB old ${RAW}/*.gcda)
if(old)
  file(REMOVE ${old})
endif()

function(run device)
  execute_process(COMMAND ${HOST} -p ${PLUGIN} -d ${device} ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "training run failed (${rc}): ${device} ${ARGN}\n${out}")
  endif()
endfunction()
foreach(device IN LISTS DEVICES)
  if(NOT BENCH)
    run(${device} "load ${IDLE}" "reset" "cycle ${idle_cycles}")
  endif()
  foreach(program IN LISTS PROGRAMS)
    run(${device} "exec ${program}")
  endforeach()
endforeach()
# The device benchmark's rows of these devices, a batch each: the idle loop, the CRC example and
# the peripherals running, each about as heavy in the profile as the others.
if(BENCH)
  execute_process(COMMAND ${BENCH} --benchmark_filter=${ROWS} --benchmark_min_time=0.000001
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR out MATCHES "ERROR OCCURRED")
    message(FATAL_ERROR "training benchmark failed (${rc}): ${ROWS}\n${out}")
  endif()
endif()

# GCC names an object's profile after the object's absolute path (its working directory, as the
# compiler sees it, joined with the -o argument, less ".o"), '/' turned into '#'. The build
# directory may be reached through a symbolic link: the profile is copied under both spellings.
include(${OBJECTS})
list(LENGTH instrumented_objects count)
list(LENGTH objects count_proper)
if(NOT count EQUAL count_proper)
  message(FATAL_ERROR "instrumented library has ${count} objects, the library ${count_proper}")
endif()
file(REAL_PATH ${BINARY_DIR} real_binary_dir)
set(binary_dirs ${real_binary_dir})
if(NOT real_binary_dir STREQUAL BINARY_DIR)
  list(APPEND binary_dirs ${BINARY_DIR})
endif()
# ccache (4.x) looks for the profile at <working directory, '/' turned into '#'>#<-o argument less
# ".o">.gcda and hashes what it finds into the object's key (finding none, it does not cache the
# object): a copy goes there too (`ccache_name`).
function(profile_name out ccache_out object binary_dir)
  cmake_path(SET object NORMALIZE "${object}")
  file(RELATIVE_PATH relative ${BINARY_DIR} ${object})
  string(REGEX REPLACE "\\.o$" "" relative "${relative}")
  string(REPLACE "/" "#" mangled_dir "${binary_dir}")
  string(REPLACE "/" "#" mangled "${binary_dir}/${relative}")
  set(${out} "${mangled}.gcda" PARENT_SCOPE)
  set(${ccache_out} "${mangled_dir}#${relative}.gcda" PARENT_SCOPE)
endfunction()
file(MAKE_DIRECTORY ${PROFILE})
set(digest "")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET instrumented_objects ${i} instrumented)
  list(GET objects ${i} object)
  get_filename_component(a ${instrumented} NAME)
  get_filename_component(b ${object} NAME)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "object ${i}: ${instrumented} against ${object}")
  endif()
  profile_name(from unused ${instrumented} ${real_binary_dir})
  foreach(dir IN LISTS binary_dirs)
    profile_name(to ccache_to ${object} ${dir})
    foreach(name ${to} ${ccache_to})
      if(EXISTS ${RAW}/${from})
        configure_file(${RAW}/${from} ${PROFILE}/${name} COPYONLY)
      else()
        file(REMOVE ${PROFILE}/${name})
      endif()
    endforeach()
  endforeach()
  if(EXISTS ${RAW}/${from})
    file(SHA256 ${RAW}/${from} sum)
    string(APPEND digest "${sum} ${b}\n")
  endif()
endforeach()

# Only a changed profile touches STAMP (the library's objects depend on it).
set(current "")
if(EXISTS ${STAMP})
  file(READ ${STAMP} current)
endif()
if(NOT EXISTS ${STAMP} OR NOT current STREQUAL digest)
  file(WRITE ${STAMP} "${digest}")
endif()
file(TOUCH ${TRAINED})
