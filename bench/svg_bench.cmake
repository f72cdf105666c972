mivora_bench(svg_bench app_files_svg)
