#pragma once
// Closes a kernel handle when it goes out of scope, so no path forgets one.
// A null handle is not closed.

#include "host/windows/windows_api.h"

class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    ~OwnedHandle() {
        if (handle_ != nullptr) {
            CloseHandle(handle_);
        }
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};
