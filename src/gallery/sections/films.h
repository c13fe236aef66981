#pragma once

// Open films that anyone may show. They play in the starters until the owner puts in videos of their own.

#include <string_view>

namespace quenro::gallery {

struct Film {
    std::string_view title;
    std::string_view address;  // a watch address, which the renderer turns into a player
};

namespace films {

inline constexpr Film big_buck_bunny{.title = "Big Buck Bunny",
                                     .address = "https://www.youtube.com/watch?v=aqz-KE-bpKQ"};
inline constexpr Film sintel{.title = "Sintel", .address = "https://www.youtube.com/watch?v=eRsGyueVLvQ"};
inline constexpr Film spring{.title = "Spring", .address = "https://www.youtube.com/watch?v=WhWc3b3KhnY"};
inline constexpr Film tears_of_steel{.title = "Tears of Steel",
                                     .address = "https://www.youtube.com/watch?v=R6MlUcmOul8"};

}  // namespace films
}  // namespace quenro::gallery
