mivora_bench(autotrace_bench app_ui)
