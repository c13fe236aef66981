/*
 * Stores uploaded files in the site's assets and adapts pasted nodes to the names the files
 * received. add_asset takes the extension from the media type and the stem from the file name,
 * then looks for a free name. import_assets does this for each file in a payload, notes old and
 * new references, and rewrites the nodes in a second pass.
 */
#include "edit/uploads.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/text.h"
#include "model/names.h"
#include "site/assets.h"

namespace quenro::edit {
namespace {

struct UploadType {
    std::string_view media_type;
    std::string_view extension;
    // May be left out: every text contains the empty one, so such a type passes on its media type
    // alone.
    std::string_view signature;  // which the data URL must contain
};

// A payload that begins with the bytes "glTF".
constexpr std::string_view glb_signature = ";base64,Z2xURg";

constexpr UploadType upload_types[] = {
    {.media_type = "data:image/png", .extension = "png"},
    {.media_type = "data:image/jpeg", .extension = "jpg"},
    {.media_type = "data:image/webp", .extension = "webp"},
    {.media_type = "data:image/gif", .extension = "gif"},
    {.media_type = "data:image/svg+xml", .extension = "svg"},
    {.media_type = "data:video/mp4", .extension = "mp4"},
    {.media_type = "data:video/webm", .extension = "webm"},
    {.media_type = "data:model/gltf-binary", .extension = "glb", .signature = glb_signature},
    {.media_type = "data:application/octet-stream", .extension = "glb", .signature = glb_signature},
};

constexpr std::string_view media_families[] = {"data:image/", "data:video/", "data:model/gltf-binary",
                                               "data:application/octet-stream"};

Result<std::string_view> extension_of(std::string_view data_url) {
    // This test only chooses the message: "data:text/plain" isn't a picture at all, while
    // "data:image/bmp" passes here and is turned down below with the list of formats.
    if (std::ranges::none_of(media_families, [&](auto family) { return data_url.starts_with(family); })) {
        return fail("not a picture");
    }

    // The media type ends at the first ";" or ",", so "data:image/png;base64,..." is looked up as
    // "data:image/png".
    const auto* type = std::ranges::find(upload_types, before_any(data_url, ";,"), &UploadType::media_type);
    if (type == std::end(upload_types) || !data_url.contains(type->signature)) {
        return fail("a PNG, JPEG, WebP, GIF or SVG picture, please");
    }
    return type->extension;
}

std::string stem_of(std::string_view file_name) {
    // Only the last extension is cut: "photo.v2.png" leaves "photo.v2". Without a dot, rfind gives
    // npos and substr keeps the whole name.
    const std::string slug = slugify(file_name.substr(0, file_name.rfind('.')));
    return slug.empty() ? "image" : slug;
}

json::Value* find_by_pointer(json::Value& top, std::string_view pointer) {
    json::Value* found = &top;
    // The leading slash is trimmed because it would otherwise yield an empty first key. Once a key
    // is missing, the null is carried to the end.
    for (const auto key : split(trim_start(pointer, "/"), "/")) {
        if (found) found = found->find(key);
    }
    return found;
}

}  // namespace

Result<std::string> add_asset(Site& site, std::string_view file_name, std::string_view data_url) {
    const auto extension = TRY(extension_of(data_url));
    const std::string stem = stem_of(file_name);

    std::string name = fmt::format("{}.{}", stem, extension);
    // try_emplace leaves an existing entry alone and returns it, so the loop ends either on a free
    // name or on one that already holds the same content. A different "cat.png" leads to
    // "cat-2.png", while sending the same file again gives the old name back.
    for (std::size_t number = 2; site.assets.try_emplace(name, data_url).first->second != data_url; ++number) {
        name = fmt::format("{}-{}.{}", stem, number, extension);
    }
    return name;
}

Result<void> import_assets(Site& site, json::Value& payload, std::string_view pointer) {
    // Collected in full before any node changes, and each node is looked up once. If "a.png"
    // became "a-2.png" and "a-2.png" became "a-3.png", a node showing the first isn't carried on
    // to the third.
    TextMap new_references;
    for (const auto& [name, content] : payload["assets"].members()) {
        if (const auto data_url = content.as_string()) {
            new_references[asset_reference(name)] = asset_reference(TRY(add_asset(site, name, *data_url)));
        }
    }

    json::Value* nodes = find_by_pointer(payload, pointer);
    if (!nodes) return {};
    for (const auto& [id, node] : nodes->members()) {
        const auto reference = text_at(new_references, node["src"].as_string().value_or(""));
        // A source that names none of the sent files stays as it is.
        if (!reference.empty()) nodes->find(id)->set("src", reference);
    }
    return {};
}

}  // namespace quenro::edit
