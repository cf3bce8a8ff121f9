# Turns folders into targets. Every file is found by its place, so adding one needs no edit here.

set(GENERATED ${PROJECT_BINARY_DIR}/generated)
set(EMPTY_SOURCE ${GENERATED}/empty.cpp)
file(CONFIGURE OUTPUT ${EMPTY_SOURCE} CONTENT "")
add_custom_target(benchmarks)

function(precompiled_header kind)
    add_library(pch_${kind} OBJECT ${EMPTY_SOURCE})
    target_precompile_headers(pch_${kind} PRIVATE ${ARGN})
endfunction()

set(core_headers <algorithm> <array> <functional> <map> <memory> <optional> <set> <span> <stdexcept> <unordered_map>
    <variant> <vector> <QDateTime> <QDir> <QFile> <QHash> <QList> <QString> <QStringList>)
set(widget_headers ${core_headers} <QApplication> <QBoxLayout> <QCheckBox> <QComboBox> <QDialog> <QKeyEvent> <QLabel>
    <QLineEdit> <QMenu> <QPainter> <QPushButton> <QTableView>)
precompiled_header(core ${core_headers})
precompiled_header(widgets ${widget_headers})
precompiled_header(tests ${widget_headers} <gmock/gmock.h> <gtest/gtest.h>)
target_link_libraries(pch_core PUBLIC Qt6::Core)
target_link_libraries(pch_widgets PUBLIC Qt6::Widgets)
target_link_libraries(pch_tests PUBLIC Qt6::Widgets GTest::gmock)

# Lists the sources of a folder: its .cpp files and the row structs generated from its .table files.
function(folder_sources result folder)
    file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*.cpp ${folder}/*.table)
    list(FILTER files EXCLUDE REGEX "^(tests|bench)/")
    set(sources "")
    foreach(file ${files})
        if(file MATCHES "\\.table$")
            file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR}/src ${folder}/${file})
            set(stem ${GENERATED}/${name})
            add_custom_command(OUTPUT ${stem}.h ${stem}.cpp
                COMMAND ${PYTHON} ${PROJECT_SOURCE_DIR}/cmake/generate_rows.py ${folder}/${file} ${name} ${stem}
                DEPENDS ${folder}/${file} ${PROJECT_SOURCE_DIR}/cmake/generate_rows.py
                DEPFILE ${stem}.d
                COMMENT "Generating rows of ${name}")
            list(APPEND sources ${stem}.h ${stem}.cpp)
        else()
            list(APPEND sources ${folder}/${file})
        endif()
    endforeach()
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

function(obrix_library name header)
    cmake_parse_arguments(arg "" "" "SOURCES;LINK" ${ARGN})
    add_library(${name} STATIC ${EMPTY_SOURCE} ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${GENERATED})
    target_link_libraries(${name} PUBLIC ${arg_LINK})
    target_precompile_headers(${name} REUSE_FROM pch_${header})
endfunction()

# One test program, <name>_tests, from all sources of a folder.
function(test_program name folder)
    folder_sources(sources ${folder})
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_tests ${sources})
    target_link_libraries(${name}_tests PRIVATE ${ARGN} test_main resources)
    target_precompile_headers(${name}_tests REUSE_FROM pch_tests)
    add_test(NAME ${name} COMMAND ${name}_tests --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES TIMEOUT 1500)
endfunction()

# One program, bench_<file>, for each source of a folder. scripts/bench runs them all.
function(benchmark_programs folder)
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
    foreach(source ${sources})
        get_filename_component(name ${source} NAME_WE)
        add_executable(bench_${name} ${source})
        target_link_libraries(bench_${name} PRIVATE ${ARGN} resources)
        target_precompile_headers(bench_${name} REUSE_FROM pch_tests)
        add_dependencies(benchmarks bench_${name})
    endforeach()
endfunction()

function(framework_folder name)
    cmake_parse_arguments(arg "WIDGETS" "" "USES;LIBRARIES" ${ARGN})
    set(folder ${PROJECT_SOURCE_DIR}/src/framework/${name})
    folder_sources(sources ${folder})
    if(arg_WIDGETS)
        obrix_library(${name} widgets SOURCES ${sources} LINK ${arg_USES} ${arg_LIBRARIES})
    else()
        obrix_library(${name} core SOURCES ${sources} LINK ${arg_USES} ${arg_LIBRARIES})
    endif()

    set(support support_core)
    if(name STREQUAL "data")
        set(support support_books)
    elseif(name STREQUAL "ui")
        set(support support_ui)
    endif()
    test_program(${name} ${folder}/tests ${name} ${support})
    benchmark_programs(${folder}/bench ${name} ${support})
endfunction()

# <name>_rules sees QtCore only and so cannot show anything; <name> adds the forms and the commands.
function(business_folder name)
    cmake_parse_arguments(arg "" "" "USES" ${ARGN})
    set(folder ${PROJECT_SOURCE_DIR}/src/${name})
    list(TRANSFORM arg_USES APPEND _rules OUTPUT_VARIABLE used_rules)
    list(TRANSFORM used_rules REPLACE "^ui_rules$" data)

    folder_sources(rules ${folder}/rules)
    obrix_library(${name}_rules core SOURCES ${rules} LINK ${used_rules})

    folder_sources(forms ${folder}/forms)
    file(GLOB commands CONFIGURE_DEPENDS ${folder}/*.cpp)
    list(FILTER commands EXCLUDE REGEX "/main\\.cpp$")
    obrix_library(${name} widgets SOURCES ${forms} ${commands} LINK ${name}_rules ${arg_USES})

    test_program(${name} ${folder}/tests ${name} support_ui)
    benchmark_programs(${folder}/bench ${name} support_ui)
endfunction()
