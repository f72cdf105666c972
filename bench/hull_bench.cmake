mivora_bench(hull_bench app_geometry)
