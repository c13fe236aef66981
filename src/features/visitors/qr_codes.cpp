/*
 * Draws a text as a QR code in SVG for signed-in users. The handler cuts the text, `encode` has
 * the library turn it into a square grid of modules, and `draw` scales that grid to whole pixels,
 * with the dark modules as one path on a white ground.
 */
#include <iterator>
#include <memory>
#include <string>

#include <fmt/format.h>
#include <qrencode.h>

#include "app/access.h"
#include "base/text.h"
#include "features/visitors/visitors.h"

namespace quenro::visitors {
namespace {

constexpr size_t most_chars = 800;
// The light margin on each side that the QR standard asks for; without it scanners may not find
// the code.
constexpr int quiet_modules = 4;
constexpr int least_pixels = 320;

// Zero lets the library choose the smallest version that holds the text.
constexpr int smallest_version = 0;
constexpr int keep_letter_case = 1;

using Code = std::unique_ptr<QRcode, decltype(&QRcode_free)>;

// Null when the text doesn't fit. The library's usual call takes neither an empty text nor one with a NUL.
Code encode(const std::string& text) {
    if (text.empty()) {
        const std::unique_ptr<QRinput, decltype(&QRinput_free)> nothing(QRinput_new2(smallest_version, QR_ECLEVEL_M),
                                                                        QRinput_free);
        return {nothing ? QRcode_encodeInput(nothing.get()) : nullptr, QRcode_free};
    }
    if (text.contains('\0')) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        return {QRcode_encodeData(static_cast<int>(text.size()), bytes, smallest_version, QR_ECLEVEL_M), QRcode_free};
    }
    return {QRcode_encodeString(text.c_str(), smallest_version, QR_ECLEVEL_M, QR_MODE_8, keep_letter_case),
            QRcode_free};
}

std::string dark_squares(const QRcode& code, int module_pixels) {
    std::string path;
    for (int row = 0; row < code.width; ++row) {
        for (int column = 0; column < code.width; ++column) {
            // The lowest bit of a module's byte is its colour; the other bits say what kind of
            // module it is, so they are masked off.
            const bool is_dark = (code.data[(row * code.width) + column] & 1U) != 0;
            if (!is_dark) continue;
            // Goes right, down, back to the left edge and up to the start. With modules of 12
            // pixels, row 0 and column 0 give "M48 48h12v12H48V48".
            fmt::format_to(std::back_inserter(path), "M{0} {1}h{2}v{2}H{0}V{1}",
                           (column + quiet_modules) * module_pixels, (row + quiet_modules) * module_pixels,
                           module_pixels);
        }
    }
    return path;
}

std::string draw(const QRcode& code) {
    const int modules = code.width + (2 * quiet_modules);
    // Rounds up, so that the picture is never narrower than 320 pixels. A code of 21 modules has
    // 29 with its margins: (320 + 28) / 29 = 12, and 29 * 12 = 348 pixels.
    const int module_pixels = (least_pixels + modules - 1) / modules;
    return fmt::format(R"(<?xml version="1.0" standalone="yes"?>)"
                       R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{0}" height="{0}" )"
                       R"(viewBox="0 0 {0} {0}" shape-rendering="crispEdges">)"
                       R"(<rect x="0" y="0" width="{0}" height="{0}" fill="#fff"/><path fill="#000" d="{1}"/></svg>)",
                       modules * module_pixels, dark_squares(code, module_pixels));
}

Reply get_qr(AppState& state, const Request& request) {
    if (!TRY(current_user(state, request.headers))) return refuse(401, "Sign in first.");

    const auto text = request.query_value("text").value_or("");
    // The cut counts characters, but the code's room is in bytes: 800 ASCII letters fit, while 800
    // characters of four bytes make 3200, more than the 2331 that the largest code holds at level
    // M, and are refused below.
    const auto code = encode(std::string(first_chars(text, most_chars)));
    if (!code) return refuse(400, "Too long for a QR code.");

    auto response = content_response(200, "image/svg+xml", draw(*code));
    // `private` keeps shared caches from storing an answer that needs a sign-in.
    response.headers.add("cache-control", "private, max-age=3600");
    return response;
}

}  // namespace

void add_qr_routes(Router& routes) {
    routes.get("/api/qr", get_qr);
}

}  // namespace quenro::visitors
