/*
 * Gathers the settings of a 3D scene node and its exhibits into one JSON text. Theme colours are
 * looked up on the way, so the reader of the JSON needs no access to the page's tokens. The
 * exhibits are built as a nested list that keeps their stored order.
 */
#include "render/scene_config.h"

#include <vector>

#include "base/text.h"
#include "json/json.h"
#include "render/links.h"

namespace quenro {
namespace {

json::Array exhibits_json(const Page& page, const std::vector<Exhibit>& exhibits) {
    json::Array list;
    for (const auto& exhibit : exhibits) {
        list.emplace_back(json::Object{
            {"at", exhibit.at},
            {"color", token_color(page, exhibit.color)},
            {"h", exhibit.h},
            {"image", exhibit.image},
            {"kind", exhibit.kind},
            {"link", harmless_address(exhibit.link)},
            {"link_text", exhibit.link_text},
            {"media", exhibit.media},
            {"room", exhibit.room},
            {"shape", exhibit.shape},
            {"text", exhibit.text},
            {"title", exhibit.title},
            {"w", exhibit.w},
        });
    }
    return list;
}

}  // namespace

// The node must have a scene, which is read without a check. An empty source is replaced by
// "shape:knot", so "src" is never empty.
std::string scene_config_json(const Page& page, const Node& node) {
    const Scene3d& scene = *node.scene;
    return json::write(json::Object{
        {"audio", scene.audio},
        {"collect", scene.collect},
        {"color", token_color(page, scene.color)},
        {"color2", token_color(page, scene.color2)},
        {"drag", scene.drag},
        {"exhibits", exhibits_json(page, scene.exhibits)},
        {"float", scene.floating},
        {"floor", token_color(page, scene.floor)},
        {"follow", scene.follow},
        {"guestbook", scene.guestbook},
        {"guide", scene.guide},
        {"likes", scene.likes},
        {"map", scene.map},
        {"pitch", scene.pitch},
        {"reward", scene.reward},
        {"scroll", scene.scroll},
        {"shadow", scene.shadow},
        {"social", scene.social},
        {"spin", scene.spin},
        {"src", node.src.empty() ? "shape:knot" : node.src},
        {"start", scene.start},
        {"walk", scene.walk},
        {"wall", token_color(page, scene.wall)},
        {"yaw", scene.yaw},
        {"zoom", scene.zoom},
    });
}

// With a colour named accent in the theme, "$accent" gives its value, while "#fff" comes back
// unchanged. The result is a view and not a copy, so both the page and the given text must outlive
// its use.
std::string_view token_color(const Page& page, std::string_view value) {
    const auto token = strip_prefix(value, "$");
    return token ? text_at(page.tokens.colors, *token) : value;
}

}  // namespace quenro
