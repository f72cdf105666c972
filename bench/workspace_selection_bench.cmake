mivora_bench(workspace_selection_bench platform ${MIVORA_FOLDER_TARGETS})
target_compile_definitions(bench_workspace_selection_bench PRIVATE MIVORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
