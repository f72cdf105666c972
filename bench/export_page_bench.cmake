mivora_bench(export_page_bench platform ${MIVORA_FOLDER_TARGETS})
target_compile_definitions(bench_export_page_bench PRIVATE MIVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
