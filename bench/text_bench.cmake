mivora_bench(text_bench app_document)
