mivora_bench(cut_window_open_bench platform ${MIVORA_FOLDER_TARGETS})
target_compile_definitions(bench_cut_window_open_bench PRIVATE MIVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
