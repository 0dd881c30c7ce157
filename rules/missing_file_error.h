#pragma once
// The Windows errors with which a query of a path says only that nothing is there:
// ERROR_FILE_NOT_FOUND (2) and ERROR_PATH_NOT_FOUND (3, a folder on the way is missing).
// Every other error (access denied, a network path that is gone, a name the system
// rejects) means the question could not be answered. Pure rule: no platform call.

#include <cstdint>

inline constexpr bool MeansNothingThere(std::uint32_t error) {
    return error == 2 || error == 3;
}
