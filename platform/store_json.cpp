#include "platform/store_json.hpp"

namespace velmora {

nlohmann::json parseStoreJson(std::string_view text) {
    using Json = nlohmann::json;
    bool tooDeep = false;
    // The callback sees each value's depth before the value is built; refusing it keeps the
    // parser from building anything below it.
    Json parsed = Json::parse(
        text,
        [&tooDeep](int depth, Json::parse_event_t, Json&) {
            if (depth > maxStoreNesting) {
                tooDeep = true;
                return false;
            }
            return true;
        },
        false);
    if (tooDeep) {
        return Json(Json::value_t::discarded);
    }
    return parsed;
}

}  // namespace velmora
