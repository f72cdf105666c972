mivora_bench(mat_redraw_bench app_ui)
