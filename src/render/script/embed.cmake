# Builds the browser texts of site_script.h into the render library.
file(GLOB_RECURSE script_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.js ${CMAKE_CURRENT_LIST_DIR}/*.css)

# Joins ENTRY with all that it imports and embeds the result as NAME. Further arguments go to join.cmake.
function(embed_script name entry)
    set(folder ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    set(joined ${PROJECT_BINARY_DIR}/embedded/${name}.js)
    add_custom_command(OUTPUT ${joined}
        COMMAND ${CMAKE_COMMAND} -DENTRY=${folder}/${entry} -DOUTPUT=${joined} ${ARGN} -P ${folder}/join.cmake
        DEPENDS ${script_sources} ${folder}/join.cmake
        VERBATIM)
    quenro_embed(render ${name} ${joined})
endfunction()

embed_script(joined_site_script main.js -DFRAMED=ON)
embed_script(joined_anim_script anim.js)
quenro_embed(render detail_marker_html script/detail_marker.html)
