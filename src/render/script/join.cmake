# Joins a script's ES modules into the one text that pages carry inline:
#
#   cmake -DENTRY=main.js -DOUTPUT=site_script.js [-DFRAMED=ON] -P join.cmake
#
# Each module is written once, after those that it imports, without its `import` statements and `export` keywords.
# So all modules share one scope: their top-level names must differ, and an import can't rename.
# `import name from "./file.css?raw"` makes a constant of a stylesheet's text. In a stylesheet, the declaration
# `composes: name from "./shared.css";` stands for the declarations of the rule `.name` in that file, so that two
# stylesheets can share a rule and each still carries its own text.
# Indentation and comments on lines of their own are left out, since every page of a site repeats the text.
cmake_minimum_required(VERSION 3.25)

function(compact text result)
    string(REGEX REPLACE "\n +" "\n" text "\n${text}")
    string(REGEX REPLACE "\n//[^\n]*" "" text "${text}")
    string(REGEX REPLACE "\n/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
    set(${result} "${text}" PARENT_SCOPE)
endfunction()

# Reads a stylesheet with each `composes` declaration replaced by the declarations that it names.
function(read_composed path result)
    file(READ "${path}" css)
    cmake_path(GET path PARENT_PATH folder)
    string(REGEX MATCHALL "composes: [a-z-]+ from \"[^\"]+\"" uses "${css}")
    foreach(use IN LISTS uses)
        string(REGEX MATCH "composes: ([a-z-]+) from \"([^\"]+)\"" matched "${use}")
        set(rule "${CMAKE_MATCH_1}")
        cmake_path(SET shared NORMALIZE "${folder}/${CMAKE_MATCH_2}")
        file(READ "${shared}" source)
        if(NOT "\n${source}" MATCHES "\n\\.${rule} {\n([^}]*)\n}")
            message(FATAL_ERROR "${path} composes .${rule}, which ${shared} lacks")
        endif()
        string(REPLACE "${use};" "${CMAKE_MATCH_1}" css "${css}")
    endforeach()
    if(css MATCHES "composes:")
        message(FATAL_ERROR "${path} holds a `composes` not of the form `composes: name from \"file\";`")
    endif()
    set(${result} "${css}" PARENT_SCOPE)
endfunction()

function(append_stylesheet name path)
    read_composed("${path}" css)
    compact("${css}" css)
    string(REGEX REPLACE "([{};,])\n+" "\\1" css "${css}")
    string(STRIP "${css}" css)
    set_property(GLOBAL APPEND_STRING PROPERTY joined "const ${name} = String.raw`${css}`;\n")
endfunction()

function(append_module path)
    get_property(seen GLOBAL PROPERTY seen_modules)
    if(path IN_LIST seen)
        return()
    endif()
    set_property(GLOBAL APPEND PROPERTY seen_modules "${path}")

    file(READ "${path}" code)
    compact("${code}" code)
    cmake_path(GET path PARENT_PATH folder)
    string(REGEX MATCHALL "\nimport [^;]+" imports "${code}")
    foreach(statement IN LISTS imports)
        string(REGEX MATCH "import (.+) from \"([^\"?]+)" matched "${statement}")
        cmake_path(SET imported NORMALIZE "${folder}/${CMAKE_MATCH_2}")
        cmake_path(GET imported EXTENSION extension)
        if(extension STREQUAL ".css")
            append_stylesheet("${CMAKE_MATCH_1}" "${imported}")
        else()
            append_module("${imported}")
        endif()
    endforeach()

    string(REGEX REPLACE "\nimport [^;]+;" "" code "${code}")
    string(REPLACE "\nexport " "\n" code "${code}")
    set_property(GLOBAL APPEND_STRING PROPERTY joined "${code}")
endfunction()

cmake_path(ABSOLUTE_PATH ENTRY NORMALIZE)
append_module("${ENTRY}")
get_property(script GLOBAL PROPERTY joined)
string(REGEX REPLACE "\n+" "\n" script "${script}")
string(STRIP "${script}" script)

# The frame runs the script once per page. Copies in published pages are found by its first and last lines
# (see site_script.h), so these must never change.
if(FRAMED)
    set(script "(function(){\nvar W=window,D=document;if(W.__qelSite)return;W.__qelSite=1;\n${script}\n})();\n")
endif()

string(TOLOWER "${script}" lower_case)
if(lower_case MATCHES "</script|<!--")
    message(FATAL_ERROR "${ENTRY} holds \"${CMAKE_MATCH_0}\", which can't stand inside a script element")
endif()
file(WRITE "${OUTPUT}" "${script}")
