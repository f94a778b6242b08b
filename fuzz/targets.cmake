# The fuzz targets, the libraries each one's code calls and the support files
# it adds. Included by fuzz/CMakeLists.txt (the libFuzzer executables, clang
# only) and by tests/bad_input (the same targets replaying their corpora,
# any compiler). Targets that run a program use the tests' runner
# (test_program_run, from tests/support: headers only, no test framework).
set(GRANI_FUZZ_TARGETS model_open model_add model_viewer help_text formula_eval playback_script model_save obj_import format_import)
set(grani_fuzz_libs_model_open modeler_lib test_program_run)
set(grani_fuzz_libs_model_add modeler_lib test_program_run)
set(grani_fuzz_libs_model_viewer viewer_lib test_program_run)
set(grani_fuzz_libs_help_text toolkit headless)
set(grani_fuzz_libs_formula_eval viewer_lib formula_eval)
set(grani_fuzz_libs_playback_script headless)
set(grani_fuzz_libs_model_save toolkit)
set(grani_fuzz_libs_obj_import model_import)
set(grani_fuzz_libs_format_import model_import)
set(grani_fuzz_sources_model_open model_checks.cpp)
set(grani_fuzz_sources_model_add model_checks.cpp)

# The sources of one target, as paths.
function(grani_fuzz_sources target out)
  set(files ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fuzz_${target}.cpp ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/fuzz_support.cpp)
  foreach(f IN LISTS grani_fuzz_sources_${target})
    list(APPEND files ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${f})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
