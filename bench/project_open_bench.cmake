mivora_bench(project_open_bench app_ui)
target_compile_definitions(bench_project_open_bench PRIVATE MIVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
