/*
 * Makes the exhibits of a walk-through scene and the two strips of words around it. Both exhibit
 * functions start from `labelled_exhibit` and then fill in what their kind needs. Both strip
 * functions return the outer row rather than the text column, so the next child lands beside the
 * words.
 */
#include "gallery/sections/walkthrough.h"

#include <string>
#include <string_view>

#include "gallery/sections/texts.h"

namespace quenro::gallery {
namespace {

// Copies the label's views into strings that the exhibit owns, so the label need not outlive the
// call. Image, shape and colour keep their defaults.
Exhibit labelled_exhibit(std::string_view kind, const ExhibitLabel& label) {
    return {
        .kind = std::string(kind),
        .room = std::string(label.room),
        .title = std::string(label.title),
        .text = std::string(label.text),
    };
}

}  // namespace

Exhibit picture_exhibit(const ExhibitLabel& label, std::string_view picture_kind, const PictureColors& colors) {
    Exhibit picture = labelled_exhibit("picture", label);
    picture.image = placeholder_picture(picture_kind, colors);
    return picture;
}

Exhibit object_exhibit(const ExhibitLabel& label, std::string_view shape, std::string_view color) {
    Exhibit object = labelled_exhibit("object", label);
    object.shape = shape;
    object.color = color;
    return object;
}

NodeBuilder add_intro(NodeBuilder parent, const Intro& intro) {
    // "between" pushes a second child to the far right edge.
    const auto strip = parent.add_box("intro").row(24).set_justify("between").set_padding(intro.pad_y, 48);
    const auto text = strip.add_box("intro text").column(4);
    add_eyebrow(text, intro.eyebrow).set_font_size(13);
    add_page_title(text, intro.title_name, intro.title).set_font(intro.title_size, 700);
    return strip;
}

NodeBuilder add_invitation(NodeBuilder parent, const Invitation& invitation) {
    // A string, because a string_view cannot be joined to a literal with +.
    const std::string name(invitation.name);
    const auto row = parent.add_box(name + " row").row(invitation.row_gap).set_align("start");
    const auto text = row.add_box(name + " text").column(invitation.text_gap).set_width("fill");
    add_band_title(text, name + " title", invitation.words.title).set_font(invitation.title_size, 700);
    add_muted_text(text, name + " words", invitation.words.text, 18).set_line_height(invitation.line_height);
    return row;
}

}  // namespace quenro::gallery
