# The benchmarks that run the kit's SDL backend: frame pacing in a window, and the share of a core
# the real game uses at the title and in stage 1 under the dummy drivers.
add_executable(quorvane_pacing_bench ${CMAKE_CURRENT_LIST_DIR}/pacing_bench.cpp)
target_link_libraries(quorvane_pacing_bench PRIVATE kit_sdl benchmark::benchmark benchmark::benchmark_main)
add_executable(quorvane_cpu_bench ${CMAKE_CURRENT_LIST_DIR}/cpu_share_bench.cpp)
target_link_libraries(quorvane_cpu_bench PRIVATE game kit_sdl benchmark::benchmark benchmark::benchmark_main)
target_compile_definitions(quorvane_cpu_bench PRIVATE QUORVANE_GAME_DIR="${QUORVANE_GAME_DIR}")
if(TARGET dataset)
  add_dependencies(quorvane_cpu_bench dataset)
endif()
