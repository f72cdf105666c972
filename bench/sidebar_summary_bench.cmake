mivora_bench(sidebar_summary_bench platform ${MIVORA_FOLDER_TARGETS})
target_compile_definitions(bench_sidebar_summary_bench PRIVATE MIVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
