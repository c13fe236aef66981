#include "render/links.h"

#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace quenro {
namespace {

using Case = std::pair<std::string, std::string_view>;

TEST(Links, SitePathsBecomeFileNames) {
    const Case cases[] = {
        {"", "#"},
        {"/", "index.html"},
        {"/#contact?x", "index.html#contact?x"},
        {"/shop/?tab=2#top", "shop.html?tab=2#top"},
        {"/menu.pdf", "menu.pdf.html"},
        {"#cart", "#cart"},
        {"mailto:anna@example.com", "mailto:anna@example.com"},
    };
    for (const auto& [address, link] : cases) EXPECT_EQ(page_file_link(address, Links::AsFiles), link);
    EXPECT_EQ(page_file_link("/about", Links::AsWritten), "/about");
}

TEST(Links, NoLinkRunsAScript) {
    for (const auto* address : {"javascript:alert(1)", " \x01JaVa\tScr\nipt:alert(1)", "/javascript:alert(1)//x"}) {
        EXPECT_EQ(page_file_link(address, Links::AsFiles), "#") << address;
    }
    for (const auto* address : {"javascript", "javascript.html", "https://example.com/javascript:1"}) {
        EXPECT_EQ(page_file_link(address, Links::AsFiles), address);
    }
}

TEST(Links, VideoPagesHavePlayers) {
    constexpr std::string_view youtube = "https://www.youtube-nocookie.com/embed/abc_DEF-123?rel=0";
    const Case cases[] = {
        {"https://youtu.be/abc_DEF-123?t=4", youtube},
        {" https://www.youtube.com/watch?list=1&v=abc_DEF-123 ", youtube},
        {"https://youtube.com/shorts/abc_DEF-123/", youtube},
        {"https://vimeo.com/76979871#t=1", "https://player.vimeo.com/video/76979871"},
        {"https://player.vimeo.com/video/42?h=1", "https://player.vimeo.com/video/42"},
        {"https://vimeo.com/channels/42", "none"},
        {"https://www.youtube.com/watch?list=1", "none"},
        {"https://youtu.be/a\"b", "none"},
        {"https://youtu.be/" + std::string(33, 'a'), "none"},
    };
    for (const auto& [address, player] : cases) EXPECT_EQ(embed_video_url(address).value_or("none"), player) << address;
}

}  // namespace
}  // namespace quenro
