// Reading the process's memory from /proc and the machine's from sysconf.
#include "search/process_memory.hpp"

#include <unistd.h>

#include <fstream>
#include <string>

namespace {

std::size_t page_bytes() {
    const long size = sysconf(_SC_PAGE_SIZE);
    // sysconf returns -1 on failure, which the cast would turn into a huge size.
    return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

}  // namespace

std::size_t resident_bytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t total = 0;
    std::size_t resident = 0;
    // The first two fields are total and resident size, both in pages; total is read only to get
    // past it.
    if (!(statm >> total >> resident)) {
        return 0;
    }
    return resident * page_bytes();
}

std::size_t peak_resident_bytes() {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        if (name == "VmHWM:") {
            std::size_t kilobytes = 0;
            // The kernel's kB here are 1024 bytes: 2048 gives 2097152.
            return status >> kilobytes ? kilobytes * 1024 : 0;
        }
        // Skips the value, so that the next word read is a label again.
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

std::size_t machine_bytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    return pages > 0 ? static_cast<std::size_t>(pages) * page_bytes() : 0;
}
