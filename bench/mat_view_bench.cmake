mivora_bench(mat_view_bench app_ui)
