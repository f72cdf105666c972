mivora_bench(trace_bench app_ui)
# The bare side is the potrace library (Debian libpotrace-dev).
target_link_libraries(bench_trace_bench PRIVATE potrace)
