mivora_bench(vesk_bench app_files)
