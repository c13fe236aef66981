# quenro_embed(LIBRARY NAME files...) builds the files' bytes, joined in order, into the library quenro_LIBRARY:
#
#     quenro_embed(db core_schema schema/core.sql)
#
#     #include "embedded/core_schema.h"    // declares std::string_view quenro::embedded::core_schema
function(quenro_embed library name)
    set(stem ${PROJECT_BINARY_DIR}/embedded/embedded/${name})
    file(CONFIGURE OUTPUT ${stem}.h CONTENT
        "#pragma once\n#include <string_view>\nnamespace quenro::embedded { extern const std::string_view ${name}; }\n")

    # A generated file comes with its whole path.
    list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ REGEX "^[^/]" OUTPUT_VARIABLE files)
    set(writer ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/WriteEmbedded.cmake)
    add_custom_command(OUTPUT ${stem}.cpp
        COMMAND ${CMAKE_COMMAND} -DNAME=${name} "-DFILES=${files}" -DOUTPUT=${stem}.cpp -P ${writer}
        DEPENDS ${files} ${writer}
        VERBATIM)
    target_sources(quenro_${library} PRIVATE ${stem}.cpp)
endfunction()
