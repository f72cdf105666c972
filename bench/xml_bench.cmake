mivora_bench(xml_bench toolkit_core)
