mivora_bench(mat_view_bench app_ui)
target_compile_definitions(bench_mat_view_bench PRIVATE MIVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
