mivora_bench(raster_bench app_geometry)
# cairo fills the same paths beside the path engine's renderers.
pkg_check_modules(PC_cairo_raster_bench REQUIRED IMPORTED_TARGET cairo)
target_link_libraries(bench_raster_bench PRIVATE PkgConfig::PC_cairo_raster_bench)
