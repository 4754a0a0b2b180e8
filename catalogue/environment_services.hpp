/*
 * Each function returns a reference to one service: the object the environment points to when that
 * pointer is set, else the system's. The system accessor is called only when the pointer is null.
 * An object supplied by the caller must outlive the use of the returned reference.
 */
#pragma once

#include "catalogue/catalogue_environment.hpp"

// The environment's services, with the system implementation standing in for any the caller
// left empty.
namespace velmora::detail {

inline const CodeSignature& codeSignatureOf(const CatalogueEnvironment& environment) {
    return environment.codeSignature ? *environment.codeSignature : *systemCodeSignature();
}

inline const LastUsedDates& lastUsedDatesOf(const CatalogueEnvironment& environment) {
    return environment.lastUsedDates ? *environment.lastUsedDates : *systemLastUsedDates();
}

inline const WriteAccess& writeAccessOf(const CatalogueEnvironment& environment) {
    return environment.writeAccess ? *environment.writeAccess : *systemWriteAccess();
}

inline const RunningApplications& runningApplicationsOf(const CatalogueEnvironment& environment) {
    return environment.runningApplications ? *environment.runningApplications
                                           : *systemRunningApplications();
}

}  // namespace velmora::detail
