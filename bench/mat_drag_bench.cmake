mivora_bench(mat_drag_bench app_ui)
