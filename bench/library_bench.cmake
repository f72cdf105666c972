mivora_bench(library_bench app_library)
target_compile_definitions(bench_library_bench PRIVATE MIVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
