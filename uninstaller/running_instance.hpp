#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue_environment.hpp"
#include "catalogue/installed_app.hpp"
#include "platform/file_descriptor.hpp"

namespace velmora {

// One running instance of an application, held through a process descriptor (pidfd) taken when
// it was listed, so a later signal can never reach another process that reused its number.
class RunningInstance {
  public:
    RunningInstance(pid_t pid, std::string executable, FileDescriptor process)
        : pid_(pid), executable_(std::move(executable)), process_(std::move(process)) {}

    pid_t pid() const { return pid_; }
    const std::string& executable() const { return executable_; }

    // Asks the process to quit (SIGTERM, not a forced end) after checking again that it still
    // runs the same executable for this user. False when the check or the signal failed.
    bool terminate() const;

  private:
    pid_t pid_;
    std::string executable_;
    FileDescriptor process_;
};

// The running instances of `app` (the catalogue's `runningInstances`), each with its process
// descriptor; an instance that ended meanwhile is left out.
std::vector<std::shared_ptr<RunningInstance>> listRunningInstances(
    const CatalogueEnvironment& environment, const InstalledApp& app);

}  // namespace velmora
