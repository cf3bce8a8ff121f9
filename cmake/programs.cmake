include(GNUInstallDirs)

add_executable(obrix src/shell/main.cpp)
target_link_libraries(obrix PRIVATE shell resources)
target_compile_definitions(obrix PRIVATE OBRIX_VERSION="${PROJECT_VERSION}")

# The year-transfer program. Its library, made by business_folder, has the name novyr already.
add_executable(novyr_program src/novyr/main.cpp)
set_target_properties(novyr_program PROPERTIES OUTPUT_NAME novyr)
target_link_libraries(novyr_program PRIVATE novyr resources)
target_compile_definitions(novyr_program PRIVATE OBRIX_VERSION="${PROJECT_VERSION}")

install(TARGETS obrix novyr_program)
install(PROGRAMS packaging/obrix-home TYPE BIN)
install(FILES packaging/obrix.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES src/framework/ui/pictures/obrix.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

add_test(NAME first_start COMMAND ${PROJECT_SOURCE_DIR}/tests/first-start $<TARGET_FILE:obrix>)
set_tests_properties(first_start PROPERTIES TIMEOUT 300)
add_test(NAME installed_start COMMAND ${PROJECT_SOURCE_DIR}/tests/installed-start ${PROJECT_BINARY_DIR})
set_tests_properties(installed_start PROPERTIES TIMEOUT 300)
