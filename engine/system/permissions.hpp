#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmora::Permissions {

// Whether this process may read everything on the disk. Linux has no per-program grant: a
// process may when it runs as root or holds CAP_DAC_READ_SEARCH, which the probe finds out by
// listing folders that only an administrator may list.
enum class Status {
    granted,  // every probed folder that exists could be listed
    missing,  // a probed folder exists and could not be listed
    unknown,  // none of the probed folders exists
};

// "/root", "/etc/ssl/private" and "/var/lib/private", in that order.
std::vector<std::string> probedPlaces();

// Probes `places` in order: the first that exists but cannot be listed (a file among them)
// answers missing at once; granted when at least one exists and each that exists was listed.
// `startupDisk` is the startup disk's saved location when the user granted one; Linux needs no
// access started on it. Runs on the caller's thread.
Status status(const std::optional<std::string>& startupDisk);
Status status(const std::optional<std::string>& startupDisk, std::span<const std::string> places);

}  // namespace velmora::Permissions
