# The Verilator runtime, built once as a static position-independent library and linked into
# every plug-in. Its headers are SYSTEM headers so our warning set does not apply to them.
find_path(VERILATOR_INCLUDE_DIR verilated.h
  HINTS $ENV{VERILATOR_ROOT}/include /usr/share/verilator/include /usr/local/share/verilator/include)
if(NOT VERILATOR_INCLUDE_DIR)
  message(FATAL_ERROR "verilated.h not found: install the verilator package")
endif()

add_library(vlrt STATIC
  ${VERILATOR_INCLUDE_DIR}/verilated.cpp
  ${VERILATOR_INCLUDE_DIR}/verilated_threads.cpp)
target_include_directories(vlrt SYSTEM PUBLIC ${VERILATOR_INCLUDE_DIR} ${VERILATOR_INCLUDE_DIR}/vltstd)
set_target_properties(vlrt PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_options(vlrt PRIVATE -w)
find_package(Threads REQUIRED)
target_link_libraries(vlrt PUBLIC Threads::Threads)

# Link options of a plug-in: every symbol resolved at link time, the runtime's symbols kept
# private to the plug-in, and references inside the plug-in bound to its own definitions.
function(kelto_plugin_link_options target)
  target_link_options(${target} PRIVATE
    -Wl,--no-undefined -Wl,--exclude-libs,ALL -Wl,-Bsymbolic)
endfunction()
