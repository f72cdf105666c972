mivora_bench(import_open_bench app_ui)
target_compile_definitions(bench_import_open_bench PRIVATE MIVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
