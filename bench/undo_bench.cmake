mivora_bench(undo_bench app_files)
