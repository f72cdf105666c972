mivora_bench(library_gaps_bench platform ${MIVORA_FOLDER_TARGETS})
target_compile_definitions(bench_library_gaps_bench PRIVATE MIVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
