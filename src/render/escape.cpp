#include "render/escape.h"

#include "json/writer.h"

namespace quenro {

std::string escape_html(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        switch (character) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += character; break;
        }
    }
    return escaped;
}

std::string json_string(std::string_view text) {
    return json::quote(text);
}

}  // namespace quenro
