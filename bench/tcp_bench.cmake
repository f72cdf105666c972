mivora_bench(tcp_bench app_cutting)
