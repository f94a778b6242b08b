# The fuzz targets and the libraries each one's code calls. Included by
# fuzz/CMakeLists.txt (the libFuzzer executables, clang only) and by
# tests/bad_input (the same targets replaying their corpora, any compiler).
set(GRANI_FUZZ_TARGETS model_viewer help_text formula_eval playback_script)
set(grani_fuzz_libs_model_viewer viewer_lib headless)
set(grani_fuzz_libs_help_text toolkit headless)
set(grani_fuzz_libs_formula_eval viewer_lib formula_eval)
set(grani_fuzz_libs_playback_script headless)
