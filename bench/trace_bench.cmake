mivora_bench(trace_bench app_ui)
