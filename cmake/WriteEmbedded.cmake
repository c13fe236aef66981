# Run by quenro_embed: writes OUTPUT, which defines NAME as the bytes of FILES.
set(literals "")
foreach(file ${FILES})
    file(READ ${file} hex HEX)
    string(REGEX REPLACE "(..)" "\\\\x\\1" escaped "${hex}")
    string(APPEND literals "\"${escaped}\"\n")
endforeach()

file(WRITE ${OUTPUT} "#include \"${NAME}.h\"
using namespace std::string_view_literals;
constinit const std::string_view quenro::embedded::${NAME} =\n${literals}\"\"sv;\n")
