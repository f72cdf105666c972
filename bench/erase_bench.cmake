mivora_bench(erase_bench app_ui)
