#pragma once

// The JSON form of the page model.
//
// A record is written as an object. It is read from an object or from an array of its fields in key order. Any key may
// be missing and unknown keys are skipped, but types are strict and null fits nowhere. The first fault fails the whole
// read. Nothing here repairs what it has read: see `repair_page`.

#include <vector>

#include "base/result.h"
#include "json/reader.h"
#include "json/value.h"
#include "model/collection.h"
#include "model/node.h"
#include "model/page.h"
#include "model/scene.h"
#include "model/style.h"

namespace quenro {

json::Value page_to_value(const Page& page);
json::Value node_to_value(const Node& node);
json::Value tokens_to_value(const Tokens& tokens);
json::Value layout_to_value(const Layout& layout);
json::Value style_to_value(const Style& style);
json::Value hover_to_value(const Hover& hover);
json::Value over_to_value(const Over& over);
json::Value scene3d_to_value(const Scene3d& scene);
json::Value exhibit_to_value(const Exhibit& exhibit);
json::Value collection_to_value(const Collection& collection);
json::Value field_to_value(const Field& field);

// These meet an object's members in byte order of the keys, and their failures name no position.
Result<Page> page_from_value(const json::Value& value);
Result<NodeMap> nodes_from_value(const json::Value& value);
Result<Node> node_from_value(const json::Value& value);
Result<Kind> kind_from_value(const json::Value& value);
Result<Tokens> tokens_from_value(const json::Value& value);
Result<Layout> layout_from_value(const json::Value& value);
Result<Style> style_from_value(const json::Value& value);
Result<Hover> hover_from_value(const json::Value& value);
Result<Over> over_from_value(const json::Value& value);
Result<Scene3d> scene3d_from_value(const json::Value& value);
Result<Exhibit> exhibit_from_value(const json::Value& value);
Result<std::vector<Collection>> collections_from_value(const json::Value& value);
Result<Collection> collection_from_value(const json::Value& value);
Result<Field> field_from_value(const json::Value& value);

// These read one value straight from text and leave the reader just after it; call `finish` if that should be all.
// They meet members in the order of the text, refuse a record's key given twice, and name the line and column.
Result<Page> read_page(json::Reader& reader);
Result<NodeMap> read_nodes(json::Reader& reader);
// A node in either form.
Result<Node> read_node_record(json::Reader& reader);
// The same into a node made for it, which spares moving a large record. Keys that the text leaves out keep what
// `node` holds, and a failure leaves it half read.
Result<void> read_node_into(json::Reader& reader, Node& node);
// A node given as an object.
Result<Node> read_node(json::Reader& reader);
Result<Kind> read_kind(json::Reader& reader);
Result<Tokens> read_tokens(json::Reader& reader);
Result<Layout> read_layout(json::Reader& reader);
Result<Style> read_style(json::Reader& reader);
Result<Hover> read_hover(json::Reader& reader);
Result<Over> read_over(json::Reader& reader);
Result<Scene3d> read_scene3d(json::Reader& reader);
Result<Exhibit> read_exhibit(json::Reader& reader);

}  // namespace quenro
