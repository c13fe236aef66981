// The walks over the key tables are compiled here, once, so that callers need none of the templates.

#include "model/model_json.h"

#include "json/form.h"
#include "model/model_forms.h"

namespace quenro {

// The argument's type selects the key table. Tokens and nodes are written along with the page
// through their own tables; the functions below serve for writing one part by itself.
json::Value page_to_value(const Page& page) {
    return json::to_value(page);
}

json::Value node_to_value(const Node& node) {
    return json::to_value(node);
}

json::Value tokens_to_value(const Tokens& tokens) {
    return json::to_value(tokens);
}

json::Value layout_to_value(const Layout& layout) {
    return json::to_value(layout);
}

json::Value style_to_value(const Style& style) {
    return json::to_value(style);
}

json::Value hover_to_value(const Hover& hover) {
    return json::to_value(hover);
}

json::Value over_to_value(const Over& over) {
    return json::to_value(over);
}

json::Value scene3d_to_value(const Scene3d& scene) {
    return json::to_value(scene);
}

json::Value exhibit_to_value(const Exhibit& exhibit) {
    return json::to_value(exhibit);
}

json::Value collection_to_value(const Collection& collection) {
    return json::to_value(collection);
}

json::Value field_to_value(const Field& field) {
    return json::to_value(field);
}

// A `Value` does not tell which record it holds, so the type is named in the call, here and in the
// functions that follow.
Result<Page> page_from_value(const json::Value& value) {
    return json::from_value<Page>(value);
}

// Reads the map alone, without a page around it, so a child id that has no node is not noticed
// here.
Result<NodeMap> nodes_from_value(const json::Value& value) {
    return json::from_value<NodeMap>(value);
}

Result<Node> node_from_value(const json::Value& value) {
    return json::from_value<Node>(value);
}

// `Kind` is matched against its list of names, so the object and array forms of records do not
// apply to it.
Result<Kind> kind_from_value(const json::Value& value) {
    return json::from_value<Kind>(value);
}

Result<Tokens> tokens_from_value(const json::Value& value) {
    return json::from_value<Tokens>(value);
}

Result<Layout> layout_from_value(const json::Value& value) {
    return json::from_value<Layout>(value);
}

Result<Style> style_from_value(const json::Value& value) {
    return json::from_value<Style>(value);
}

Result<Hover> hover_from_value(const json::Value& value) {
    return json::from_value<Hover>(value);
}

Result<Over> over_from_value(const json::Value& value) {
    return json::from_value<Over>(value);
}

Result<Scene3d> scene3d_from_value(const json::Value& value) {
    return json::from_value<Scene3d>(value);
}

Result<Exhibit> exhibit_from_value(const json::Value& value) {
    return json::from_value<Exhibit>(value);
}

// The vector needs no table of its own, as its elements use that of `Collection`. One faulty
// collection fails the whole list.
Result<std::vector<Collection>> collections_from_value(const json::Value& value) {
    return json::from_value<std::vector<Collection>>(value);
}

Result<Collection> collection_from_value(const json::Value& value) {
    return json::from_value<Collection>(value);
}

Result<Field> field_from_value(const json::Value& value) {
    return json::from_value<Field>(value);
}

// Goes from the text to the page without building a `Value` tree in between.
Result<Page> read_page(json::Reader& reader) {
    return json::read<Page>(reader);
}

Result<NodeMap> read_nodes(json::Reader& reader) {
    return json::read<NodeMap>(reader);
}

// `read` takes the object and the array form alike, unlike `read_object` in `read_node`.
Result<Node> read_node_record(json::Reader& reader) {
    return json::read<Node>(reader);
}

// Calls the codec directly, because `read` would make a node of its own and return it. With a
// reused node, the text {"name":"a"} changes `name` and leaves the old `text` and `children` in
// place, so pass a fresh one unless merging is wanted.
Result<void> read_node_into(json::Reader& reader, Node& node) {
    return json::Codec<Node>::read(reader, node);
}

// `read_object` is what limits this to the object form; with `read` it would do the same as
// `read_node_record`.
Result<Node> read_node(json::Reader& reader) {
    return json::read_object<Node>(reader);
}

Result<Kind> read_kind(json::Reader& reader) {
    return json::read<Kind>(reader);
}

Result<Tokens> read_tokens(json::Reader& reader) {
    return json::read<Tokens>(reader);
}

Result<Layout> read_layout(json::Reader& reader) {
    return json::read<Layout>(reader);
}

Result<Style> read_style(json::Reader& reader) {
    return json::read<Style>(reader);
}

Result<Hover> read_hover(json::Reader& reader) {
    return json::read<Hover>(reader);
}

Result<Over> read_over(json::Reader& reader) {
    return json::read<Over>(reader);
}

Result<Scene3d> read_scene3d(json::Reader& reader) {
    return json::read<Scene3d>(reader);
}

Result<Exhibit> read_exhibit(json::Reader& reader) {
    return json::read<Exhibit>(reader);
}

}  // namespace quenro
