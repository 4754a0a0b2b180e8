#pragma once

#include <memory>

#include "model/model_environment.hpp"
#include "model/model_fixture.hpp"
#include "platform/path_mapping.hpp"

namespace velmora::testing {

// The fixture's environment with its temporary folder as the account's home, so what a test
// scans there is the user's own and not a system place the classifier protects.
inline ModelEnvironment homeEnvironment(ModelFixture& fixture) {
    ModelEnvironment environment = fixture.environment();
    environment.home = fixture.folder.path();
    environment.mapping = std::make_shared<const PathMapping>(
        PathMapping::Places{.home = fixture.folder.path(), .userName = "ann"});
    return environment;
}

}  // namespace velmora::testing
