#pragma once

// Settings of a 3D scene. Most are only handed on to the viewer, which gives them their meaning and units.

#include <string>
#include <vector>

namespace quenro {

// One thing shown in a scene.
struct Exhibit {
    std::string kind;  // "picture", "object", "model", or whatever else the viewer knows
    std::string room;
    std::string title;
    std::string text;
    std::string image;  // an address or an asset reference
    std::string media;  // likewise
    std::string link;
    std::string link_text;
    std::string shape;
    std::string color;
    float w = 0;
    float h = 0;
    std::vector<float> at;

    bool operator==(const Exhibit&) const = default;
};

struct Scene3d {
    std::string color;
    std::string color2;
    float spin = 10;
    bool drag = true;
    bool follow = false;
    bool floating = false;  // "float" in JSON
    std::string scroll;
    float yaw = 0;
    float pitch = 15;
    float zoom = 1;
    bool shadow = true;
    bool walk = false;  // the scene is a room that visitors walk through
    std::vector<Exhibit> exhibits;
    std::string wall;
    std::string floor;
    std::vector<float> start;
    bool map = true;
    bool guide = true;
    bool likes = true;
    bool guestbook = true;
    bool audio = true;
    bool collect = true;
    std::string reward;
    std::string social;  // address of the wall and likes service, filled in when a page is prepared for output

    bool operator==(const Scene3d&) const = default;
};

inline bool scene3d_is_default(const Scene3d& scene) {
    return scene == Scene3d{};
}

}  // namespace quenro
