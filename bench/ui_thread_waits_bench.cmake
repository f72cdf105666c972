mivora_bench(ui_thread_waits_bench platform ${MIVORA_FOLDER_TARGETS})
target_compile_definitions(bench_ui_thread_waits_bench PRIVATE MIVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
