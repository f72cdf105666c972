mivora_bench(hull_bench app_geometry)
# The bare side is GEOS's concave hull (Debian libgeos-dev).
target_link_libraries(bench_hull_bench PRIVATE geos_c)
