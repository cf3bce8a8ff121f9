# Files compiled into every program:
#   :/layouts/<name>.yaml   from any layouts/ folder under src/
#   :/data/...              from data/
#   :/pictures/<name>       from any pictures/ folder under src/
#   :/icons/<name>.svg      the Bootstrap icons

function(resource_group name base)
    set(entries "")
    foreach(file ${ARGN})
        if(base)
            file(RELATIVE_PATH alias ${base} ${file})
        else()
            get_filename_component(alias ${file} NAME)
        endif()
        string(APPEND entries "<file alias=\"${alias}\">${file}</file>\n")
    endforeach()
    if(NOT entries)
        return()
    endif()
    set(stem ${GENERATED}/resources/${name})
    file(CONFIGURE OUTPUT ${stem}.qrc CONTENT "<RCC><qresource prefix=\"/${name}\">\n${entries}</qresource></RCC>\n")
    add_custom_command(OUTPUT ${stem}.cpp
        COMMAND Qt6::rcc --format-version 1 --name ${name} --output ${stem}.cpp ${stem}.qrc
        DEPENDS ${stem}.qrc ${ARGN})
    target_sources(resources PRIVATE ${stem}.cpp)
endfunction()

add_library(resources OBJECT ${EMPTY_SOURCE})
target_link_libraries(resources PUBLIC Qt6::Core)

file(GLOB_RECURSE layouts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.yaml)
list(FILTER layouts INCLUDE REGEX "/layouts/[^/]*$")
resource_group(layouts "" ${layouts})

file(GLOB_RECURSE pictures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.svg ${PROJECT_SOURCE_DIR}/src/*.png)
list(FILTER pictures INCLUDE REGEX "/pictures/[^/]*$")
resource_group(pictures "" ${pictures})

file(GLOB_RECURSE shipped CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
resource_group(data ${PROJECT_SOURCE_DIR}/data ${shipped})

file(GLOB icons ${ICON_FOLDER}/*.svg)
resource_group(icons "" ${icons})
