#pragma once

#include <cstdint>
#include <string_view>

namespace quenro::building {

enum class LayerClass : std::uint8_t {
    WallLayer,  // wall faces and columns
    DoorLayer,
    WindowLayer,
    DoorWindowLayer,
    IgnoredLayer,  // dimensions, axes, hatching, furniture, title blocks
    OtherLayer,
};

// Tells what a layer holds from English and Chinese keywords anywhere in its name, in any case.
LayerClass classify_layer(std::string_view name);

}  // namespace quenro::building
