# SPDX-License-Identifier: GPL-3.0-or-later
# check_no_qt.cmake in a checkout whose path holds characters that mean something in a regular
# expression (a folder named "c++"): it still finds the model's sources, passes a clean compile
# line and catches Qt on one.
# Usage: cmake -DCHECK_SCRIPT=... -DEXECUTABLE=... -DWORK_DIR=... -P check_no_qt_paths_test.cmake
set(source_dir "/home/ucitelj/c++/periodni (kopija)/[src]")

function(run_check name qt_flag expect_success)
    set(commands "${WORK_DIR}/${name}.json")
    file(WRITE "${commands}" "[
  {\"directory\": \"/b\", \"file\": \"${source_dir}/model/catalogue.cpp\",
   \"command\": \"/usr/bin/c++ -I${source_dir}/platform ${qt_flag} -c catalogue.cpp\"},
  {\"directory\": \"/b\", \"file\": \"${source_dir}/platform/load_res_string.cpp\",
   \"command\": \"/usr/bin/c++ -I${source_dir}/resources -c load_res_string.cpp\"},
  {\"directory\": \"/b\", \"file\": \"${source_dir}/ui/form1.cpp\",
   \"command\": \"/usr/bin/c++ -isystem /usr/include/x86_64-linux-gnu/qt6 -c form1.cpp\"}
]")
    execute_process(
        COMMAND ${CMAKE_COMMAND} -DCOMPILE_COMMANDS=${commands} -DEXECUTABLE=${EXECUTABLE}
            -DSOURCE_DIR=${source_dir} -P ${CHECK_SCRIPT}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(expect_success AND NOT status EQUAL 0)
        message(FATAL_ERROR "${name}: the check failed:\n${output}")
    endif()
    if(NOT expect_success AND status EQUAL 0)
        message(FATAL_ERROR "${name}: the check passed Qt on a model compile line:\n${output}")
    endif()
    if(expect_success AND NOT output MATCHES "2 model sources")
        message(FATAL_ERROR "${name}: not both model sources were checked:\n${output}")
    endif()
    if(NOT expect_success AND NOT output MATCHES "Qt on the compile line of")
        message(FATAL_ERROR "${name}: failed for another reason:\n${output}")
    endif()
endfunction()

run_check(clean "" TRUE)
run_check(with_qt "-isystem /usr/include/x86_64-linux-gnu/qt6/QtCore" FALSE)
