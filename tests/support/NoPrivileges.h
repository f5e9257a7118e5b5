// Tests of refused file operations (a read-only folder, an unreadable file) run as root too, which the
// system lets through regardless: the child process of a death test gives up those capabilities first,
// so that it meets the refusal a player meets. Nothing gives them back: call it in a child only.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

inline bool DropFilePrivileges() {
    if (geteuid() != 0) return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace testing_support
