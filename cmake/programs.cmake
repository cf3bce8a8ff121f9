include(GNUInstallDirs)

if(EXISTS ${PROJECT_SOURCE_DIR}/src/shell/main.cpp)
    add_executable(obrix src/shell/main.cpp)
    target_link_libraries(obrix PRIVATE shell resources)
    install(TARGETS obrix)
endif()
