// Any bytes go through import, meshing and both writers, and the JSON chunk of the model always reads back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "building/dxf/writer.h"
#include "building/glb.h"
#include "building/recognize/recognize.h"
#include "json/reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quenro::building;

    const auto building = import_dxf({reinterpret_cast<const char*>(data), size}, home_options);
    write_sample_dxf(building);

    constexpr std::size_t json_size_at = 12;
    constexpr std::size_t json_at = 20;
    const auto glb = building_to_glb(building);
    std::uint32_t json_size = 0;
    std::memcpy(&json_size, &glb[json_size_at], sizeof json_size);
    if (!quenro::json::parse(std::string_view(glb).substr(json_at, json_size))) std::abort();
    return 0;
}
