mivora_bench(mat_brand_bench app_ui)
