#include "app/router.h"

#include <atomic>

#include <gmock/gmock.h>

#include "support/scratch.h"

namespace quenro {
namespace {

std::atomic<int> handled{0};

Reply count_and_answer(AppState& /*state*/, const Request& /*request*/) {
    ++handled;
    return ok_reply();
}

struct Case {
    std::string method;
    std::string path;
    std::string content_type;  // none when empty
    int status;
};

// A form on any page of this host posts with the cookie of whoever is signed in here.
TEST(Router, OnlyRoutesForVisitorsAndFormsTakeWhatAFormSends) {
    const auto folder = scratch_folder();
    AppState state{{.data_dir = folder.path()}};
    RouteTable table;
    const Router routes(state, table);
    routes.post("/editor", count_and_answer);
    routes.put("/editor", count_and_answer);
    routes.for_visitors().post("/visitor", count_and_answer);
    routes.slow().for_forms().post("/form", count_and_answer);

    const Case cases[] = {
        {"POST", "/editor", "application/x-www-form-urlencoded", 415},
        {"POST", "/editor", "multipart/form-data; boundary=----a", 415},
        {"POST", "/editor", "Text/Plain ; charset=UTF-8", 415},
        {"POST", "/editor", "", 200},
        {"POST", "/editor", "application/json", 200},
        {"POST", "/editor", "image/png", 200},
        {"PUT", "/editor", "application/x-www-form-urlencoded", 200},
        {"POST", "/visitor", "text/plain", 200},
        {"POST", "/form", "application/x-www-form-urlencoded", 200},
        {"POST", "/form", "multipart/form-data; boundary=----a", 200},
    };
    for (const auto& [method, path, content_type, status] : cases) {
        SCOPED_TRACE(fmt::format("{} {} as {:?}", method, path, content_type));
        Request request{.method = method, .path = path, .body = R"({"project": "tea", "x": "="})"};
        if (!content_type.empty()) request.headers.add("content-type", content_type);
        const auto dispatch = table.dispatch(request);
        ASSERT_TRUE(dispatch);

        const int handled_before = handled;
        const auto& handoff = std::get<Handoff>(*dispatch);
        const auto response = sync_wait(*handoff.pool, handoff.endpoint(request));
        EXPECT_EQ(response.status, status);
        EXPECT_EQ(handled - handled_before, status == 200 ? 1 : 0);
        if (status == 415)
            EXPECT_EQ(std::get<std::string>(response.body), "Expected request with `Content-Type: application/json`");
        EXPECT_EQ(response.headers.contains("access-control-allow-origin"), path == "/visitor");
    }
}

}  // namespace
}  // namespace quenro
